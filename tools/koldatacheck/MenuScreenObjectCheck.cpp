/*
 * Checks the main menu's layout, its tooltip's layout, the menu's opening animations and the mode
 * tooltips' texts. CheckMenuScreenObjects runs CheckMenu and CheckTooltip each under
 * CheckReadable, so a layout the engine cannot load gives one MenuScreenUnreadable failure and the
 * other layout is still checked; it then asks CheckProjectTexts for one text per mode button.
 * CheckMenu finds the layout and checks the mode buttons, then builds a LayoutObjectIndex for
 * CheckAnimations, which picks the animations to require from the sprites and the emitter the
 * layout holds.
 */
#include "tools/koldatacheck/MenuScreenObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/ui/AnimationLibrary.h"
#include "tools/koldatacheck/DataPresence.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

// Used twice: the menu needs a TButton of each name, and the text check needs
// "OtherTooltips/Menu/<name>" for each.
const std::vector<std::string> kModeButtons = {"Adventure", "Tournament", "Freeplay"};
// Any one of these sprites in the layout is enough to require the walls' animation.
const std::vector<std::string> kWalls = {"WallLeftBack", "WallLeftFront", "WallRightBack", "WallRightFront"};
const std::vector<std::string> kTooltipPieces = {"Body", "Right", "Bottom", "Corner"};

// A sprite of the layout, of either image type the menu and the tooltip take.
bool HasSprite(const LayoutObjectIndex& index, const std::string& id) {
    // Only Found passes; every other presence that Find reports for both types counts as no
    // sprite.
    return index.Find("TImage", id) == LayoutObjectPresence::Found ||
           index.Find("TPackedImage", id) == LayoutObjectPresence::Found;
}

// "open_BottomLeftPanel" is always required, "open_WallRightFront" once however many walls exist,
// and "open_AdventureButton" only when the emitter exists; each name the library lacks is its own
// MenuAnimationMissing failure.
void CheckAnimations(const LayoutObjectIndex& index, GameDataFailures& failures) {
    std::vector<std::string> needed = {"open_BottomLeftPanel"};
    for (const std::string& wall : kWalls) {
        if (HasSprite(index, wall)) {
            // The break keeps the name from being added once per wall present.
            needed.emplace_back("open_WallRightFront");
            break;
        }
    }
    if (index.Find("TParticleEmitter", "AdventurePE") == LayoutObjectPresence::Found) {
        needed.emplace_back("open_AdventureButton");
    }
    // Failures name the animations resource followed by the menu layout, so the report points at
    // the menu's entry in that resource.
    const std::string where = std::string(kAnimationsResource) + ": " + kMainMenuLayout;
    try {
        // A throw while loading the library is caught below as one MenuAnimationMissing failure
        // with the engine's message, so it is not reported as an unreadable menu.
        const AnimationLibrary library(kMainMenuLayout);
        for (const std::string& name : needed) {
            if (!FindAnimationElement(library.GetEntry(), name)) {
                failures.push_back(
                    {GameDataRule::MenuAnimationMissing, where, "no animation \"" + name + "\""});
            }
        }
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::MenuAnimationMissing, where, failure.GetMessage()});
    }
}

void CheckMenu(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    // FindLayout has already recorded the missing layout, and nothing else can be checked without
    // it.
    if (!FindLayout(kMainMenuLayout, GameDataRule::MenuScreenObjectMissing, layout, failures)) {
        return;
    }
    std::vector<NeededObject> needed;
    AddAll(needed, "TButton", kModeButtons);
    // The mode buttons are searched in the layout's list and its panels, the default scope.
    CheckNeededObjects(*layout, kMainMenuLayout, needed, GameDataRule::MenuScreenObjectMissing, failures);
    CheckAnimations(LayoutObjectIndex(*layout), failures);
}

void CheckTooltip(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kMainMenuTooltipLayout, GameDataRule::MenuScreenObjectMissing, layout, failures)) {
        return;
    }
    // The text is looked up with the default scope, while the four pieces below are found through
    // an index of the layout.
    CheckNeededObjects(*layout, kMainMenuTooltipLayout, {{"TText", "Text"}},
                       GameDataRule::MenuScreenObjectMissing, failures);
    const LayoutObjectIndex index(*layout);
    for (const std::string& piece : kTooltipPieces) {
        if (!HasSprite(index, piece)) {
            failures.push_back({GameDataRule::MenuScreenObjectMissing, kMainMenuTooltipLayout,
                                "no TImage or TPackedImage \"" + piece + "\" in " + kMainMenuTooltipLayout});
        }
    }
}

}  // namespace

void CheckMenuScreenObjects(GameDataFailures& failures) {
    // Each layout has its own guard, so one that throws stops neither the other nor the text
    // check.
    CheckReadable(kMainMenuLayout, GameDataRule::MenuScreenUnreadable, CheckMenu, failures);
    CheckReadable(kMainMenuTooltipLayout, GameDataRule::MenuScreenUnreadable, CheckTooltip, failures);
    std::vector<std::string> texts;
    for (const std::string& mode : kModeButtons) {
        texts.push_back("OtherTooltips/Menu/" + mode);
    }
    // The texts are checked whether or not either layout was found.
    CheckProjectTexts(texts, GameDataRule::MenuTextMissing, failures);
}

}  // namespace kol::impl
