/*
 * Checks CheckToolData, which needs several things for the tools. These are sound events in
 * xml/sfx and a blast-wave animation in the match screen's animation library. Tooltip and
 * how-to-play texts must exist in every configured language. The Wave needs its path and emitter
 * tuning, and the match screen needs its Wave template. ToolDataParts supplies complete data. Each
 * case removes one piece with With and Remove, or edits the Wave tuning, writes everything with
 * WriteToolData and runs the check. Results are compared as summaries plus a fragment of the first
 * failure's detail.
 */
#include "tools/koldatacheck/ToolDataCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

using testing::ToolDataParts;

// The locations failures are filed under; kAnimations names both the document and the library's
// screen.
const std::string kSounds = "xml/sfx";
const std::string kAnimations = "xml/animations: development/Screens/MatchAnimations";
const std::string kTexts = "xml/text_project";

// Wave tuning failures use this path, with a wave's name appended when one wave lacks a key.
const std::string kWave = "project/Game/Tools/Wave";

// The match screen with the template of the Wave's picture.
const std::string kMatchWithWave = "<Match><Wave/></Match>";

// The tools' data beside the Wave's tuning and the match screen.
void WriteToolData(const testing::LoaderDataFolder& data, const ToolDataParts& parts,
                   const std::string& waveTuning, const std::string& match = kMatchWithWave) {
    parts.Write(data);
    // The Wave's tuning is nested under Game/Tools/Wave and the match screen under Screens, the
    // paths kWave and the template check expect.
    data.WriteGameData("xml/project.xml", "<project><Game><Tools><Wave>" + waveTuning +
                                              "</Wave></Tools></Game><Screens>" + match +
                                              "</Screens></project>");
}

GameDataFailures Check(const ToolDataParts& parts,
                       const std::string& waveTuning = testing::kCheckedWaveTuning,
                       const std::string& match = kMatchWithWave) {
    testing::LoaderDataFolder data;
    // Two languages make every text needed in both: a text present only in EN is reported for DE.
    data.WriteFrameworkSettings(
        "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    WriteToolData(data, parts, waveTuning, match);
    GameDataFailures failures;
    CheckToolData(failures);
    return failures;
}

// Starts from complete parts and applies one change, so each case differs from passing data by
// that change alone.
template <typename Change>
ToolDataParts With(Change change) {
    ToolDataParts parts;
    change(parts);
    return parts;
}

// Erase-remove drops every copy of the name, and leaves the list unchanged when the name is
// absent.
void Remove(std::vector<std::string>& names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

TEST(ToolDataCheck, PassesCompleteToolData) {
    const GameDataFailures failures = Check(ToolDataParts());
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(Summarise(failures));
}

// One fault planted in complete data: the checker names the document and
// what is missing in it, once for each missing name.
struct ToolDataFault {
    const char* what;
    ToolDataParts parts;
    std::vector<std::string> expected;
    std::string detailPart;
};

// Text failures are filed once per missing name, with all the languages lacking it in one detail.
// Removing Tool5's tooltips loses 2 levels x plain and carried = 4 names, so textMissing appears 4
// times.
std::vector<ToolDataFault> ToolDataFaults() {
    const std::string soundMissing = Summary(GameDataRule::ToolSoundMissing, kSounds);
    const std::string animationMissing = Summary(GameDataRule::ToolAnimationMissing, kAnimations);
    const std::string textMissing = Summary(GameDataRule::ToolTextMissing, kTexts);
    return {
        {"the upgraded wave's sound",
         With([](ToolDataParts& p) { Remove(p.sounds, "tool_7_upgrade"); }),
         {soundMissing},
         "no event \"tool_7_upgrade\""},
        {"the upgraded bolt's sound",
         With([](ToolDataParts& p) { Remove(p.sounds, "tool_4_upgrade"); }),
         {soundMissing},
         "no event \"tool_4_upgrade\""},
        {"a ring of the burst's sound",
         With([](ToolDataParts& p) { Remove(p.sounds, "dead_res3"); }),
         {soundMissing},
         "no event \"dead_res3\""},
        {"the sound of a tool picked up",
         With([](ToolDataParts& p) { Remove(p.sounds, "tool_activate"); }),
         {soundMissing},
         "no event \"tool_activate\""},
        {"no blast wave among the board's animations",
         With([](ToolDataParts& p) {
             p.animations =
                 "<Animations><Match><ScreenName>development/Screens/MatchAnimations</ScreenName><Animation>"
                 "<Name>bonus_shake</Name><TimelineAnimation><FrameCount>1</FrameCount></TimelineAnimation>"
                 "</Animation></Match></Animations>";
         }),
         {animationMissing},
         "no animation \"bonus_1_blastwave\""},
        {"no board animation library",
         With([](ToolDataParts& p) { p.animations = "<Animations/>"; }),
         {animationMissing},
         "development/Screens/MatchAnimations"},
        {"a tool without tooltips", With([](ToolDataParts& p) { Remove(p.tooltips, "Tool5"); }),
         std::vector<std::string>(4, textMissing), "no text \"ToolTooltips/Tool5_normal\" (EN, DE)"},
        {"the octopus's how-to-play text",
         With([](ToolDataParts& p) { Remove(p.tutorials, "howtoplay_tool2_zen_normal"); }),
         {textMissing},
         "no text \"Tutorial/howtoplay_tool2_zen_normal\" (EN, DE)"},
        {"the popup of a tool not available yet",
         With([](ToolDataParts& p) { Remove(p.tutorials, "howtoplay_laterboni"); }),
         {textMissing},
         "\"Tutorial/howtoplay_laterboni\""},
        // 9 tools x 2 levels x plain and carried, and 10 how-to-play texts.
        {"every text in English only", With([](ToolDataParts& p) { p.languages = "<EN>a</EN>"; }),
         std::vector<std::string>(46, textMissing), "no text \"ToolTooltips/Tool1_normal\" (DE)"},
    };
}

TEST(ToolDataCheck, RefusesAMissingSoundAnimationOrText) {
    for (const ToolDataFault& fault : ToolDataFaults()) {
        const GameDataFailures failures = Check(fault.parts);
        EXPECT_EQ(Summarise(failures), fault.expected) << fault.what;
        if (!failures.empty()) {
            // Only the first failure's detail is checked, and only for a fragment of it.
            EXPECT_NE(failures.front().detail.find(fault.detailPart), std::string::npos)
                << fault.what << ": " << failures.front().detail;
        }
    }
}

// The Wave's drawer throws when it is dropped without these keys.
TEST(ToolDataCheck, RefusesAWaveWithoutItsPathOrAnEmitterOffset) {
    const std::string allWaves = testing::kCheckedWaveTuning;
    // Three of the four waves are listed, so UpgradeWaveBack is absent from the tuning.
    const std::string noUpgradeBack =
        testing::WaveTuning({"NormalWaveFront", "NormalWaveBack", "UpgradeWaveFront"});
    const struct {
        const char* what;
        std::string tuning;
        std::vector<std::string> expected;
        std::string detailPart;
    } cases[] = {
        {"no end",
         std::regex_replace(allWaves, std::regex("<EndPos>[^<]*</EndPos>"), ""),
         {Summary(GameDataRule::ToolWaveSettingMissing, kWave)},
         "no EndPos"},
        {"no start",
         std::regex_replace(allWaves, std::regex("<StartPos>[^<]*</StartPos>"), ""),
         {Summary(GameDataRule::ToolWaveSettingMissing, kWave)},
         "no StartPos"},
        {"no upgraded back wave",
         noUpgradeBack,
         {Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/UpgradeWaveBack")},
         "no such wave"},
        {"no bottom offsets",
         std::regex_replace(allWaves, std::regex("<BottomEmitterOffset>[^<]*</BottomEmitterOffset>"), ""),
         {Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/NormalWaveFront"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/NormalWaveBack"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/UpgradeWaveFront"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/UpgradeWaveBack")},
         "no BottomEmitterOffset"},
        {"an empty wave element",
         "",
         {Summary(GameDataRule::ToolWaveSettingMissing, kWave),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/NormalWaveFront"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/NormalWaveBack"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/UpgradeWaveFront"),
          Summary(GameDataRule::ToolWaveSettingMissing, kWave + "/UpgradeWaveBack")},
         "no StartPos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameDataFailures failures = Check(ToolDataParts(), c.tuning);
        EXPECT_EQ(Summarise(failures), c.expected);
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(c.detailPart), std::string::npos)
                << failures.front().detail;
        }
    }
}

// The Wave's picture is made from the match screen's template when it is dropped.
TEST(ToolDataCheck, RefusesAMatchScreenWithoutTheWavesTemplate) {
    // "<Match/>" lacks the Wave child, so the failure names project/Screens/Match/Wave.
    const GameDataFailures failures = Check(ToolDataParts(), testing::kCheckedWaveTuning, "<Match/>");
    EXPECT_EQ(Summarise(failures), std::vector<std::string>{Summary(GameDataRule::ToolWaveSettingMissing,
                                                                    "project/Screens/Match/Wave")});
}

TEST(ToolDataCheck, RefusesAMissingSoundDocument) {
    testing::LoaderDataFolder data;
    data.WriteFrameworkSettings(
        "<Locale><Languages>EN</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
    WriteToolData(data, ToolDataParts(), testing::kCheckedWaveTuning);
    // remove returns true only if the file existed, which confirms the parts wrote sfx.xml before
    // it is deleted.
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(data.Root()) / "GameData/xml/sfx.xml"));
    GameDataFailures failures;
    CheckToolData(failures);
    // A missing sound document gives one ToolSoundMissing failure, not one per sound event.
    EXPECT_EQ(Summarise(failures),
              std::vector<std::string>{Summary(GameDataRule::ToolSoundMissing, kSounds)});
}

}  // namespace
}  // namespace kol::impl
