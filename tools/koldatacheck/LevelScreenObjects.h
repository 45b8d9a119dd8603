#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/SettingsNode.h"
#include "tools/koldatacheck/GameDataRule.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

// A T-object a level screen or one of its panels looks up by type and id.
struct NeededObject {
    std::string typeName;
    std::string id;
};

void AddAll(std::vector<NeededObject>& needed, const std::string& typeName,
            const std::vector<std::string>& ids);

// A panel that a screen's code looks up, and what it looks up inside it.
struct NeededPanel {
    NeededObject panel;
    // Looked up in the panel's list and the panels below it.
    std::vector<NeededObject> objects;
    // Looked up in the panel's own list only.
    std::vector<NeededObject> ownObjects;
    // The sections of the panel's settings that its code reads.
    std::vector<std::string> sections;
};

// Each needed object that a screen made from the layout would not find in
// the scope of its lookup, as a failure of the rule naming the layout and
// the object.
void CheckNeededObjects(SettingsNode& layout, const std::string& layoutPath,
                        const std::vector<NeededObject>& needed, GameDataRule rule,
                        GameDataFailures& failures, LayoutObjectScope scope = LayoutObjectScope::WithPanels);

// Checks that the list (panels searched) holds the panel, and the panel what
// its code looks up in it; each failure names the layout and, for what the
// panel lacks, the panel's settings. The panel's settings; null, with a
// failure, when the list has no such panel.
RefCounterPtr<SettingsNode> CheckNeededPanel(SettingsNode& list, const std::string& layoutPath,
                                             const NeededPanel& panel, GameDataRule rule,
                                             GameDataFailures& failures);

// What a level screen's panels look up, each in its panel: the time bar
// ("Time"), the bonus account ("BonusAccount"), the tools panel ("Tools",
// inside it "MainPart" with each tool's ten objects: the ready, waiting and
// carried images plain and upgraded, the two emitters, the price and its
// background) and, with resource targets, the resource panel ("Resources",
// its bars, marks and icon samples).
void CheckLevelPanels(SettingsNode& layout, const std::string& layoutPath, bool withResources,
                      GameDataRule rule, GameDataFailures& failures);

// Each of the named sections missing below the layout's "Properties".
void CheckPropertySections(SettingsNode& layout, const std::string& layoutPath,
                           const std::vector<std::string>& sections, GameDataRule rule,
                           GameDataFailures& failures);

// The backdrop sample of the layout's properties
// ("Properties/TObjects/BackgroundSample") and the packed images its
// "Source" followed by 1 to count names.
void CheckBackdrops(SettingsNode& layout, const std::string& layoutPath, int count, GameDataRule rule,
                    GameDataFailures& failures);

// The layout at the path; false, with a failure of the rule naming the path,
// when the settings hold no such layout.
bool FindLayout(const char* path, GameDataRule rule, RefCounterPtr<SettingsNode>& layout,
                GameDataFailures& failures);

// Runs the check of one layout: a layout the engine cannot load is named
// once, as a failure of the rule, so that the caller goes on with the others.
template <typename Check>
void CheckReadable(const char* path, GameDataRule rule, Check check, GameDataFailures& failures) {
    try {
        check(failures);
    } catch (const Exception& failure) {
        failures.push_back({rule, path, failure.GetMessage()});
    }
}

}  // namespace kol::impl
