#include "tools/koldatacheck/ToolDataCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TimelineObject.h"
#include "game/state/ToolRecord.h"
#include "game/state/TutorialIds.h"
#include "tools/koldatacheck/DataPresence.h"

namespace kol::impl {

namespace {

constexpr const char kWaveSettings[] = "project/Game/Tools/Wave";
// The match screen's template of the wave's picture.
constexpr const char kWaveTemplate[] = "project/Screens/Match/Wave";

// The panel's sounds (a tool picked up, too dear, refused), each tool's at
// its strike, plain and upgraded, and the burst's rings.
const std::vector<std::string> kToolSounds = {"tool_activate",
                                              "tool_inactive",
                                              "tool_disabled",
                                              "tool_1_normal",
                                              "tool_1_upgrade",
                                              "tool_2_timed_normal",
                                              "tool_2_timed_upgrade",
                                              "tool_2_zen_normal",
                                              "tool_2_zen_upgrade",
                                              "tool_3_normal",
                                              "tool_3_upgrade",
                                              "tool_4_normal",
                                              "tool_4_upgrade",
                                              "tool_5_normal",
                                              "tool_5_upgrade",
                                              "tool_5_elastic",
                                              "tool_5_shoot",
                                              "tool_6_normal",
                                              "tool_6_upgrade",
                                              "tool_7_normal",
                                              "tool_7_upgrade",
                                              "tool_8_move",
                                              "tool_8_normal",
                                              "tool_8_upgrade",
                                              "dead_res1",
                                              "dead_res2",
                                              "dead_res3",
                                              "dead_res4"};

// The animation the hammer plays on the balls around the cells it strikes.
const std::vector<std::string> kToolAnimations = {"bonus_1_blastwave"};

// The tools' names in their text ids, in either mode of play, each once.
std::vector<std::string> ListToolTextNames() {
    std::vector<std::string> names;
    for (int32_t kind = 0; kind < Ombrion::kToolCount; ++kind) {
        for (const bool timed : {true, false}) {
            const std::string name = Ombrion::GetToolTextName(kind, timed);
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// The tooltip of every tool at both levels, lying on the panel and carried,
// the how-to-play popup of every tool at its first use and the one of a tool
// that is not available yet.
std::vector<std::string> ListToolTexts() {
    std::vector<std::string> ids;
    const std::vector<std::string> names = ListToolTextNames();
    for (const std::string& number : names) {
        for (const char* level : {"_normal", "_upgrade"}) {
            ids.push_back("ToolTooltips/Tool" + number + level);
            ids.push_back("ToolTooltips/Tool" + number + level + "_inuse");
        }
    }
    for (const std::string& tutorial : Ombrion::ListToolTutorialIds()) {
        ids.push_back(Ombrion::GetTutorialTextId(tutorial));
    }
    return ids;
}

void CheckAnimations(GameDataFailures& failures) {
    const std::string where = std::string("xml/animations: ") + kBoardAnimations;
    try {
        const AnimationLibrary library(kBoardAnimations);
        for (const std::string& name : kToolAnimations) {
            // Bound to a sprite that draws nothing, so that its key frames are read as a ball's would be.
            const auto sprite =
                MakeRef<TimelineSpriteCapableGraphic>(MakeRef<DummyCapableGraphic>(), nullptr);
            RefCounterPtr<TimelineAnimation> animation;
            if (!LoadTimelineAnimation(name, sprite, library, nullptr, animation)) {
                failures.push_back(
                    {GameDataRule::ToolAnimationMissing, where, "no animation \"" + name + "\""});
            }
        }
    } catch (const Exception& failure) {
        failures.push_back({GameDataRule::ToolAnimationMissing, where, failure.GetMessage()});
    }
}

bool HasKey(const SettingsNode& node, const std::string& key) {
    bool missing = false;
    node.GetString(key, std::string(), &missing);
    return !missing;
}

// The keys the Wave's drawer requires: its path, each of its waves (the
// upgraded tool's too) with the offsets of its two emitters, and the match
// screen's template of the wave's picture.
void CheckWaveSettings(GameDataFailures& failures) {
    RefCounterPtr<SettingsNode> picture;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kWaveTemplate, picture)) {
        failures.push_back({GameDataRule::ToolWaveSettingMissing, kWaveTemplate, "no template"});
    }
    RefCounterPtr<SettingsNode> wave;
    if (!ResourceLoader::GetInstance()->GetSettingsStore()->TryGetNode(kWaveSettings, wave)) {
        failures.push_back({GameDataRule::ToolWaveSettingMissing, kWaveSettings, "no settings"});
        return;
    }
    for (const char* key : {"StartPos", "EndPos"}) {
        if (!HasKey(*wave, key)) {
            failures.push_back(
                {GameDataRule::ToolWaveSettingMissing, kWaveSettings, std::string("no ") + key});
        }
    }
    for (const char* name : {"NormalWaveFront", "NormalWaveBack", "UpgradeWaveFront", "UpgradeWaveBack"}) {
        const std::string where = std::string(kWaveSettings) + "/" + name;
        RefCounterPtr<SettingsNode> front;
        if (!wave->GetChild(name, false, front)) {
            failures.push_back({GameDataRule::ToolWaveSettingMissing, where, "no such wave"});
            continue;
        }
        for (const char* key : {"TopEmitterOffset", "BottomEmitterOffset"}) {
            if (!HasKey(*front, key)) {
                failures.push_back({GameDataRule::ToolWaveSettingMissing, where, std::string("no ") + key});
            }
        }
    }
}

}  // namespace

void CheckToolData(GameDataFailures& failures) {
    CheckSoundEvents(kToolSounds, GameDataRule::ToolSoundMissing, failures);
    CheckAnimations(failures);
    CheckProjectTexts(ListToolTexts(), GameDataRule::ToolTextMissing, failures);
    CheckWaveSettings(failures);
}

}  // namespace kol::impl
