/*
 * Checks the settings popup's play-mode panel and its known-buttons list, and the buttons of the
 * play-mode question. CheckPlayModeObjects runs each popup's check under this file's own
 * CheckReadable, which files a throw as one PlayModeLayoutUnreadable failure at that layout and
 * lets the next check run. Each popup check first finds its layout with this file's FindLayout,
 * which reports a missing one as PlayModeObjectMissing and ends that popup's check. The settings
 * popup then gets two independent checks: its panel's own objects, matched against a set collected
 * by a one-level walk, and the comma-separated button list of its properties.
 */
#include "tools/koldatacheck/PlayModeObjectCheck.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsStore.h"
#include "tools/koldatacheck/LayoutObjectWalk.h"
#include "tools/koldatacheck/LevelScreenObjects.h"

namespace kol::impl {

namespace {

constexpr const char kModePanel[] = "ModePanel";
// Each pair must be among the panel's direct objects, matched on both type and name.
const std::vector<NeededObject> kModePanelObjects = {{"TImage", "ModeBackgroundTimed"},
                                                     {"TImage", "ModeBackgroundZen"},
                                                     {"TButton", "TimedMode"},
                                                     {"TButton", "ZenMode"}};

// False, with a failure, when the settings hold no such layout.
bool FindLayout(const char* path, RefCounterPtr<SettingsNode>& layout, GameDataFailures& failures) {
    // On failure the caller returns at once and never uses the layout.
    if (ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(path, layout)) {
        return true;
    }
    failures.push_back({GameDataRule::PlayModeObjectMissing, path, "no such layout"});
    return false;
}

// The mode panel's own objects, not those of panels inside it: the game looks
// them up in its list alone.
void CheckModePanel(SettingsNode& layout, GameDataFailures& failures) {
    // When no such panel is found, the failure names the popup layout, since there is no panel
    // path to give.
    const RefCounterPtr<SettingsNode> panel = FindObjectSettings(layout, "TPanel", kModePanel);
    if (!panel) {
        failures.push_back({GameDataRule::PlayModeObjectMissing, kSettingsPopupLayout,
                            std::string("no TPanel \"") + kModePanel + "\""});
        return;
    }
    std::set<std::pair<std::string, std::string>> own;
    // The callback adds no nested walk, so objects of panels inside the mode panel never enter the
    // set.
    WalkLayoutObjects(*panel, [&own](const std::string& type, SettingsNode& object) {
        own.emplace(type, object.GetName());
    });
    for (const NeededObject& object : kModePanelObjects) {
        // Keys are type-and-name pairs, so a TText named "ZenMode" does not stand in for the
        // button.
        if (!own.contains({object.typeName, object.id})) {
            failures.push_back(
                {GameDataRule::PlayModeObjectMissing, panel->GetPath(),
                 "no " + object.typeName + " \"" + object.id + "\" in the panel's own objects"});
        }
    }
}

void CheckKnownButtons(SettingsNode& layout, GameDataFailures& failures) {
    // Each button absent from the split list is its own PlayModeButtonClosesSettings failure,
    // filed under the key's path, not the layout's.
    const std::vector<std::string> known = SplitString(layout.GetString("Properties/KnownButtons"), ',');
    for (const char* button : {"TimedMode", "ZenMode"}) {
        if (std::find(known.begin(), known.end(), button) == known.end()) {
            failures.push_back({GameDataRule::PlayModeButtonClosesSettings,
                                std::string(kSettingsPopupLayout) + "/Properties/KnownButtons",
                                std::string("\"") + button + "\" is not listed"});
        }
    }
}

void CheckSettingsPopup(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kSettingsPopupLayout, layout, failures)) {
        return;
    }
    // Both checks run even when the panel is missing, so one popup can report its panel and its
    // button list together.
    CheckModePanel(*layout, failures);
    CheckKnownButtons(*layout, failures);
}

void CheckTimedModePopup(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> layout;
    if (!FindLayout(kTimedModePopupLayout, layout, failures)) {
        return;
    }
    std::vector<NeededObject> needed;
    // Unlike the mode panel's objects, these buttons are also searched in the layout's panels, the
    // default scope.
    AddAll(needed, "TButton", {"Timed", "Zen"});
    CheckNeededObjects(*layout, kTimedModePopupLayout, needed, GameDataRule::PlayModeObjectMissing, failures);
}

// A layout the engine cannot load is named once, and the other is still checked.
template <typename Check>
void CheckReadable(const char* path, Check check, GameDataFailures& failures) {
    // Same guard as the shared one, with the rule fixed to PlayModeLayoutUnreadable.
    try {
        check(failures);
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::PlayModeLayoutUnreadable, path, failure.GetMessage()});
    }
}

}  // namespace

void CheckPlayModeObjects(GameDataFailures& failures) {
    // The settings popup is checked first; a throw there does not keep the question's layout from
    // being checked.
    CheckReadable(kSettingsPopupLayout, CheckSettingsPopup, failures);
    CheckReadable(kTimedModePopupLayout, CheckTimedModePopup, failures);
}

}  // namespace kol::impl
