#include "tools/koldatacheck/StylerDataCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/AnimationLibrary.h"
#include "tools/koldatacheck/LayoutChecker.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

namespace {

// The styler sets the shown part of its background and border pieces: each
// must be one of the picture objects.
constexpr const char* kPictureTypes[] = {"TImage", "TPackedImage", "TTiledImage", "TSpriteAni"};
// The corner glint pictures; any one of them makes the decoration need the corner animation.
constexpr const char* kLights[] = {"Styler_CornerTR_Light", "Styler_CornerBL_Light",
                                   "Styler_Corner_Button_Light"};
constexpr const char kPopupAnimations[] = "development/Screens/PopupTransition";
constexpr const char kCornerAnimation[] = "ani_Corner";

// A styler's name, as a layout's "Styler" gives it, and its decoration.
struct Decoration {
    const char* stylerName;
    const char* path;
};

// Tries each picture type in turn; a match for the id under any one of them is enough.
bool HoldsPicture(const LayoutObjectIndex& index, const std::string& id) {
    for (const char* type : kPictureTypes) {
        if (index.Find(type, id) == LayoutObjectPresence::Found) {
            return true;
        }
    }
    return false;
}

void CheckCornerAnimation(const char* decoration, GameDataFailures& failures) {
    const std::string where = std::string(kAnimationsResource) + ": " + kPopupAnimations;
    try {
        const AnimationLibrary library(kPopupAnimations);
        // Only checks that ani_Corner exists in the library; its content is not read.
        if (!FindAnimationElement(library.GetEntry(), kCornerAnimation)) {
            failures.push_back(
                {GameDataRule::StylerAnimationMissing, where,
                 std::string("no animation \"") + kCornerAnimation + "\" for the glints of " + decoration});
        }
    } catch (const Exception& failure) {
        // A library that cannot be opened is reported under the same rule, with the engine's
        // message.
        failures.push_back({GameDataRule::StylerAnimationMissing, where, failure.GetMessage()});
    }
}

// A layout of the engine's layout lists that names a styler, and the name.
struct StyledLayout {
    std::string path;
    std::string stylerName;
};

// Enumerates every node of every layout list. Nodes with an empty Styler are left out, and each
// path is the list path and the layout name joined by "/".
std::vector<StyledLayout> FindStyledLayouts() {
    std::vector<StyledLayout> styled;
    for (const std::string& listPath : GetLayoutListPaths()) {
        const RefCounterPtr<SettingsNodeEnumerator> layouts = GetSettings(listPath)->GetEnumerator();
        RefCounterPtr<SettingsNode> layout;
        while (layouts->Next(layout)) {
            std::string stylerName = layout->GetString("Styler");
            if (!stylerName.empty()) {
                styled.push_back({listPath + "/" + layout->GetName(), std::move(stylerName)});
            }
        }
    }
    return styled;
}

// Re-reads all layout lists on each call; it is called only for a decoration whose node is
// missing.
std::vector<std::string> FindStyledLayouts(const std::string& stylerName) {
    std::vector<std::string> styled;
    for (const StyledLayout& layout : FindStyledLayouts()) {
        if (layout.stylerName == stylerName) {
            styled.push_back(layout.path);
        }
    }
    return styled;
}

// The engine leaves a screen whose styler nobody registered undecorated:
// its content would stand on nothing.
void CheckStylerNames(const std::vector<Decoration>& decorations, GameDataFailures& failures) {
    for (const StyledLayout& layout : FindStyledLayouts()) {
        // Names are compared exactly, so a styler name that differs only in letter case counts as
        // not registered.
        const bool known = std::any_of(
            decorations.begin(), decorations.end(),
            [&](const Decoration& decoration) { return layout.stylerName == decoration.stylerName; });
        if (!known) {
            failures.push_back({GameDataRule::StylerNotRegistered, layout.path,
                                "the styler \"" + layout.stylerName + "\" is none of the game's"});
        }
    }
}

// A decoration that is not there matters only to the layouts that name its styler.
void CheckDecoration(const Decoration& decoration, GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> node;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(decoration.path, node)) {
        // Each layout that names the styler gets its own failure. When no layout names it, a
        // missing decoration gives none.
        for (const std::string& layout : FindStyledLayouts(decoration.stylerName)) {
            failures.push_back({GameDataRule::StylerDecorationMissing, layout,
                                std::string("no decoration ") + decoration.path + " for its styler " +
                                    decoration.stylerName});
        }
        return;
    }
    const LayoutObjectIndex index(*node);
    if (!HoldsPicture(index, "Styler_Background")) {
        failures.push_back({GameDataRule::StylerDecorationMissing, decoration.path,
                            std::string("no picture \"Styler_Background\" in ") + decoration.path});
    }
    // The corner animation is checked once per decoration, at the first light found, however many
    // lights the decoration holds.
    for (const char* light : kLights) {
        if (HoldsPicture(index, light)) {
            CheckCornerAnimation(decoration.path, failures);
            return;
        }
    }
}

}  // namespace

void CheckStylerData(GameDataFailures& failures) {
    const std::vector<Decoration> decorations{
        {"BackgroundStyler", kBackgroundStylerDecoration},
        {"TutorialBackgroundStyler", kTutorialBackgroundStylerDecoration}};
    for (const Decoration& decoration : decorations) {
        try {
            CheckDecoration(decoration, failures);
        } catch (const Exception& failure) {
            failures.push_back(
                {GameDataRule::StylerDecorationUnreadable, decoration.path, failure.GetMessage()});
        }
    }
    // Runs after every decoration check, even ones that failed, since whether a styler name is
    // known does not depend on its decoration.
    CheckStylerNames(decorations, failures);
}

}  // namespace kol::impl
