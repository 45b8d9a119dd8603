#include "tools/koldatacheck/AdventureScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

std::vector<NeededObject> ListNeededObjects() {
    std::vector<NeededObject> needed;
    AddAll(needed, "TPanel", {"UI", "TileAwards"});
    needed.push_back({"TText", "LevelIndex"});
    needed.push_back({"TButton", "Menu"});
    // The stone drawer's image.
    needed.push_back({"TImage", "Stone"});
    // The patterns of the trails (to the resource targets, the bonus account
    // and, for the time tool, the time bar) and the first move's hint.
    AddAll(needed, "TParticleEmitter",
           {"SymbolTrail", "BonusTrail", "MatchHelp", "BonusTime", "BonusTimeUp"});
    return needed;
}

void CheckLayout(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kAdventureScreenLayout, layout)) {
        failures.push_back(
            {GameDataRule::AdventureScreenObjectMissing, kAdventureScreenLayout, "no such layout"});
        return;
    }
    CheckNeededObjects(*layout, kAdventureScreenLayout, ListNeededObjects(),
                       GameDataRule::AdventureScreenObjectMissing, failures);
    CheckLevelPanels(*layout, kAdventureScreenLayout, true, GameDataRule::AdventureScreenObjectMissing,
                     failures);
    // The sections from which the screen's board times its build-up (a
    // level's, a minigame's) and its take-down (solved, lost).
    CheckPropertySections(
        *layout, kAdventureScreenLayout,
        {"FieldAppears", "MinigameFieldAppears", "FieldSolvedDisappears", "FieldLostDisappears"},
        GameDataRule::AdventureFieldAnimationMissing, failures);
    CheckBackdrops(*layout, kAdventureScreenLayout, kAdventureBackdropCount,
                   GameDataRule::AdventureBackdropMissing, failures);
}

}  // namespace

void CheckAdventureScreenObjects(GameDataFailures& failures) {
    try {
        CheckLayout(failures);
    } catch (const Exception& failure) {
        failures.push_back(
            {GameDataRule::AdventureScreenUnreadable, kAdventureScreenLayout, failure.GetMessage()});
    }
}

}  // namespace kol::impl
