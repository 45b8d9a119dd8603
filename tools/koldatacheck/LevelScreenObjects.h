#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/SettingsNode.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// A T-object a level screen or one of its panels looks up by type and id.
struct NeededObject {
    std::string typeName;
    std::string id;
};

void AddAll(std::vector<NeededObject>& needed, const std::string& typeName,
            const std::vector<std::string>& ids);

// What the tools panel looks up: each tool's ready and waiting images, plain
// and upgraded, its two emitters and its price, and what the tools share.
void AddToolObjects(std::vector<NeededObject>& needed);

// What the bonus account and the time bar look up, as the level screens
// place them.
void AddAccountAndTimeObjects(std::vector<NeededObject>& needed);

// Each needed object that a screen made from the layout would not find, as a
// failure of the rule naming the layout and the object.
void CheckNeededObjects(SettingsNode& layout, const std::string& layoutPath,
                        const std::vector<NeededObject>& needed, GameDataRule rule,
                        GameDataFailures& failures);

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
