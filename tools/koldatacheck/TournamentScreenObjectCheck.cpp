#include "tools/koldatacheck/TournamentScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

// What the lines of a highscores panel are made from: the panel "Entries"
// and, for each style of line, its back and its three texts.
void AddHighscoresLineObjects(std::vector<NeededObject>& needed) {
    needed.push_back({"TPanel", "Entries"});
    for (const std::string style : {"Current", "Before", "Normal", "Empty"}) {
        needed.push_back({"TPackedImage", "ScoreBack" + style});
        AddAll(needed, "TText", {"Rank" + style, "Player" + style, "Score" + style});
    }
}

std::vector<NeededObject> ListScreenObjects() {
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel", {"UI", "Time", "BonusAccount", "Tools", "Highscores"});
    needed.push_back({"TButton", "Menu"});
    // The patterns of the trails to the highscores panel and the bonus account.
    AddAll(needed, "TParticleEmitter", {"SymbolTrail", "BonusTrail"});
    AddAccountAndTimeObjects(needed);
    AddToolObjects(needed);
    AddHighscoresLineObjects(needed);
    return needed;
}

std::vector<NeededObject> ListEndPopupObjects() {
    std::vector<NeededObject> needed = {{"TPanel", "Highscores"}, {"TText", "Score"}};
    AddHighscoresLineObjects(needed);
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
    CheckNeededObjects(*layout, kTournamentEndPopupLayout, ListEndPopupObjects(),
                       GameDataRule::TournamentScreenObjectMissing, failures);
}

// What the records screen looks up: the rows' backs and texts.
void CheckRecordsScreen(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kRecordsScreenLayout, layout, failures)) {
        return;
    }
    std::vector<NeededObject> needed;
    AddAll(needed, "TPackedImage", {"Item", "ItemActive", "ItemBefore"});
    AddAll(needed, "TText", {"Rank", "Name", "Score"});
    CheckNeededObjects(*layout, kRecordsScreenLayout, needed, GameDataRule::TournamentScreenObjectMissing,
                       failures);
}

// A layout the engine cannot load is named once, and the others are still checked.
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
    CheckReadable(kRecordsScreenLayout, CheckRecordsScreen, failures);
}

}  // namespace kol::impl
