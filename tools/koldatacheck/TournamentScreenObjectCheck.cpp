#include "tools/koldatacheck/TournamentScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

std::vector<NeededObject> ListScreenObjects() {
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel", {"UI", "Time", "BonusAccount", "Tools", "Highscores"});
    needed.push_back({"TButton", "Menu"});
    // The patterns of the trails to the highscores panel and the bonus account.
    AddAll(needed, "TParticleEmitter", {"SymbolTrail", "BonusTrail"});
    AddAccountAndTimeObjects(needed);
    AddToolObjects(needed);
    return needed;
}

// False, with a failure, when the settings hold no such layout.
bool FindLayout(const char* path, RefCounterPtr<SettingsNode>& layout, GameDataFailures& failures) {
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, layout)) {
        return true;
    }
    failures.push_back({GameDataRule::TournamentScreenObjectMissing, path, "no such layout"});
    return false;
}

void CheckScreen(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kTournamentScreenLayout, layout, failures)) {
        return;
    }
    CheckNeededObjects(*layout, kTournamentScreenLayout, ListScreenObjects(),
                       GameDataRule::TournamentScreenObjectMissing, failures);
    CheckPropertySections(*layout, kTournamentScreenLayout,
                          {"FieldAppears", "FieldSolvedDisappears", "FieldLostDisappears"},
                          GameDataRule::TournamentFieldAnimationMissing, failures);
    CheckBackdrops(*layout, kTournamentScreenLayout, kTournamentBackdropCount,
                   GameDataRule::TournamentBackdropMissing, failures);
}

void CheckEndPopup(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kTournamentEndPopupLayout, layout, failures)) {
        return;
    }
    CheckNeededObjects(*layout, kTournamentEndPopupLayout, {{"TPanel", "Highscores"}, {"TText", "Score"}},
                       GameDataRule::TournamentScreenObjectMissing, failures);
}

// A layout the engine cannot load is named once, and the other is still checked.
template <typename Check>
void CheckReadable(const char* path, Check check, GameDataFailures& failures) {
    try {
        check(failures);
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::TournamentScreenUnreadable, path, failure.GetMessage()});
    }
}

}  // namespace

void CheckTournamentScreenObjects(GameDataFailures& failures) {
    CheckReadable(kTournamentScreenLayout, CheckScreen, failures);
    CheckReadable(kTournamentEndPopupLayout, CheckEndPopup, failures);
}

}  // namespace kol::impl
