#include "tools/koldatacheck/PopupObjectCheck.h"

#include <string>
#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

constexpr GameDataRule kRule = GameDataRule::PopupObjectMissing;

// What the code of one popup or page looks up in its layout.
struct PopupNeeds {
    const char* layout;
    // Looked up in the screen's own list.
    std::vector<NeededObject> own;
    // Looked up in the screen's list and its panels.
    std::vector<NeededObject> withPanels;
    // Sections of the layout's settings that the code requires.
    std::vector<std::string> sections;
};

std::vector<NeededObject> Numbered(const std::string& typeName, const std::string& name, int count) {
    std::vector<NeededObject> needed;
    for (int number = 1; number <= count; ++number) {
        needed.push_back({typeName, AppendNumber(name, number)});
    }
    return needed;
}

// The level-solved popup's three stars, their flights and the bonus and time
// bar they count into; its resource icons are made from the sample.
PopupNeeds ListLevelSolvedPopup() {
    PopupNeeds popup{kLevelSolvedPopupLayout, Numbered("TSpriteBase", "Star", 3), {}, {}};
    const std::vector<NeededObject> flights = Numbered("TParticleEmitter", "Bonusstar", 3);
    popup.own.insert(popup.own.end(), flights.begin(), flights.end());
    popup.own.push_back({"TText", "BonusMoney"});
    AddAll(popup.own, "TSpriteBase", {"TimeProgress", "ExtraTimeProgress"});
    popup.sections.emplace_back("Properties/ResourceIconSample");
    return popup;
}

// The tutorial popup's arrows, "Arrow" and a letter for each axis (M, 0 or
// P), for every direction but none.
PopupNeeds ListTutorialPopup() {
    PopupNeeds popup{kTutorialPopupLayout, {{"TText", "Message"}}, {}, {}};
    for (const char x : {'M', '0', 'P'}) {
        for (const char y : {'M', '0', 'P'}) {
            if (x != '0' || y != '0') {
                popup.withPanels.push_back({"TObject", std::string("Arrow") + x + y});
            }
        }
    }
    return popup;
}

std::vector<PopupNeeds> ListPopups() {
    return {
        ListLevelSolvedPopup(),
        {kLevelLostPopupLayout, {{"TCheckBox", "MoreTime"}}, {}, {}},
        // Without the text the story shows an empty window.
        {kStoryPopupLayout, {{"TText", "Message"}}, {}, {}},
        ListTutorialPopup(),
        // The commands the game answers; "MainMenu" is reached through the exit question.
        {kPauseMenuLayout,
         {},
         {{"TButton", "Settings"}, {"TButton", "Instructions"}, {"TButton", "Restart"}, {"TButton", "Exit"}},
         {}},
        {kExitQuestionLayout, {}, {{"TButton", "MainMenu"}, {"TButton", "CloseProgram"}}, {}},
        {kTextInputPopupLayout, {{"TText", "Caption"}, {"TEdit", "Edit"}}, {}, {}},
        // The restart question asks Yes or No, a notice asks OK.
        {kMessagePopupLayout,
         {{"TText", "Message"}, {"TButton", "OK"}, {"TButton", "Yes"}, {"TButton", "No"}},
         {},
         {}},
        {kNewPlayerPopupLayout, {{"TEdit", "Edit"}, {"TButton", "OK"}}, {}, {}},
        {kSelectPlayerPopupLayout, {{"TCheckBox", "Entry"}, {"TText", "Entry"}}, {}, {}},
        // Paged by its buttons only: "Close" leaves from every page.
        {kInstructionsLayout, {{"TButton", "Close"}, {"TButton", "Back"}, {"TButton", "Forward"}}, {}, {}},
        {kCreditsLayout, {}, {}, {}},
    };
}

// The slides of the how-to-play pages: a show without one shows nothing.
void CheckSlides(SettingsNode& layout, GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> slides;
    if (!layout.GetChild("SlideScreens", false, slides)) {
        failures.push_back({kRule, kInstructionsLayout, "no section \"SlideScreens\""});
        return;
    }
    bool any = false;
    const RefCounterPtr<SettingsNodeEnumerator> children = slides->GetEnumerator();
    RefCounterPtr<SettingsNode> slide;
    while (!any && children->Next(slide)) {
        const std::string name = slide->GetName();
        any = name != "Transition" && name != "OpenTransition" && name != "CloseTransition";
    }
    if (!any) {
        failures.push_back({kRule, kInstructionsLayout, "no slide in \"SlideScreens\""});
    }
}

// The list's panel and the row templates in its own list; the scroll
// controls when the list scrolls.
void CheckResolutionDropdown(SettingsNode& layout, GameDataFailures& failures) {
    const size_t before = failures.size();
    CheckNeededObjects(layout, kResolutionDropdownLayout, {{"TPanel", "Resolution"}}, kRule, failures,
                       LayoutObjectScope::OwnList);
    if (failures.size() != before) {
        return;
    }
    NeededPanel panel{{"TPanel", "Resolution"}, {}, {{"TText", "Dropdown"}, {"TCheckBox", "Dropdown"}}, {}};
    if (layout.GetBool("Properties/UseScroll", false)) {
        AddAll(panel.ownObjects, "TButton", {"ScrollUp", "ScrollDown"});
        panel.ownObjects.push_back({"TSlider", "Slider"});
    }
    CheckNeededPanel(layout, kResolutionDropdownLayout, panel, kRule, failures);
}

void CheckPopup(const PopupNeeds& popup, GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(popup.layout, kRule, layout, failures)) {
        return;
    }
    CheckNeededObjects(*layout, popup.layout, popup.own, kRule, failures, LayoutObjectScope::OwnList);
    CheckNeededObjects(*layout, popup.layout, popup.withPanels, kRule, failures);
    for (const std::string& name : popup.sections) {
        RefCounterPtr<SettingsNode> section;
        if (!layout->GetChild(name, false, section)) {
            failures.push_back({kRule, popup.layout, "no section \"" + name + "\""});
        }
    }
    if (std::string(popup.layout) == kInstructionsLayout) {
        CheckSlides(*layout, failures);
    }
}

}  // namespace

void CheckPopupObjects(GameDataFailures& failures) {
    for (const PopupNeeds& popup : ListPopups()) {
        CheckReadable(
            popup.layout, GameDataRule::PopupLayoutUnreadable,
            [&popup](GameDataFailures& out) { CheckPopup(popup, out); }, failures);
    }
    CheckReadable(
        kResolutionDropdownLayout, GameDataRule::PopupLayoutUnreadable,
        [](GameDataFailures& out) {
            RefCounterPtr<SettingsNode> layout;
            if (FindLayout(kResolutionDropdownLayout, kRule, layout, out)) {
                CheckResolutionDropdown(*layout, out);
            }
        },
        failures);
}

}  // namespace kol::impl
