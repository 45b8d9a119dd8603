/*
 * Tests the voice-over check against a generated game data folder. Each case writes a checked
 * city's sound events and story data through VoiceOverData::Write, then runs CheckVoiceOvers or
 * ListVoiceOverEvents while that folder object is still alive. The unchanged data must give no
 * failure. The listing must hold given tutorial ids and leave out the first-move-done one. Each
 * fault from VoiceOverFaults changes one thing and must yield exactly one VoiceOverMissing failure
 * at its place, with an expected piece of detail text.
 */
#include "tools/koldatacheck/VoiceOverCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/state/TutorialIds.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// The place reported for a popup's missing event: the sound file's path without its ".xml".
const std::string kSounds = "xml/sfx";

// The sound events of the voice-overs and the stories that name theirs.
struct VoiceOverData {
    testing::ConstructionDataParts city = testing::ConstructionDataParts::ForCheckedCity();
    // Starts as every event the city's voice-overs need, so unchanged data passes; a fault removes
    // a name from this copy.
    std::vector<std::string> events = city.VoiceOverEvents();

    // Both files must be written before a check runs: the sound events wrapped in "sfx", and the
    // stories wrapped in "project".
    void Write(const testing::LoaderDataFolder& data) const {
        data.WriteGameData("xml/sfx.xml", "<sfx>" + testing::SoundEvents(events) + "</sfx>");
        data.WriteGameData("xml/project.xml", "<project>" + city.StoryData() + "</project>");
    }
};

// The folder is local, so the check runs after Write and before the folder goes out of scope.
GameDataFailures Check(const VoiceOverData& voices) {
    testing::LoaderDataFolder data;
    voices.Write(data);
    GameDataFailures failures;
    CheckVoiceOvers(failures);
    return failures;
}

TEST(VoiceOverCheck, PassesEveryPopupAndStoryWithItsEvent) {
    for (const GameDataFailure& failure : Check(VoiceOverData())) {
        ADD_FAILURE() << DescribeFailure(failure);
    }
}

// Every popup the game shows plays its id: the boards', the tournament's in
// the desktop's form, the tools' and the map's.
TEST(VoiceOverCheck, AsksForTheEventOfEveryTutorialTheGameShows) {
    testing::LoaderDataFolder data;
    VoiceOverData().Write(data);
    GameDataFailures failures;
    std::vector<std::string> events;
    for (const SoundEventUse& use : ListVoiceOverEvents(failures)) {
        events.push_back(use.event);
    }
    EXPECT_TRUE(failures.empty());
    for (const std::string& id :
         {std::string(Ombrion::kFirstMoveTutorial), Ombrion::GetJokerTutorialId(2),
          std::string("howtoplay_tournament3_PC"), std::string("howtoplay_tool2_zen_normal"),
          std::string(Ombrion::kLaterToolsTutorial), std::string(Ombrion::kMapUpgradeTutorial),
          std::string("story_outro")}) {
        // Each listed id must appear at least once among the events the check asks for.
        EXPECT_NE(std::find(events.begin(), events.end(), id), events.end()) << id;
    }
    // The first move's completion has a tutorial id but no voice-over, so it must never be asked
    // for.
    EXPECT_EQ(std::find(events.begin(), events.end(), Ombrion::kFirstMoveDoneTutorial), events.end());
}

// One planted fault: a trace label, the data with that fault, the place expected in the failure's
// summary, and a piece of text its detail must contain.
struct VoiceOverFault {
    const char* what;
    VoiceOverData voices;
    std::string where;
    std::string detail;
};

std::vector<VoiceOverFault> VoiceOverFaults() {
    const auto without = [](const std::string& event) {
        // A copy of the default data with one event name removed from its sound list.
        return Planted(VoiceOverData(), [&event](VoiceOverData& v) { RemoveName(v.events, event); });
    };
    return {
        {"a board's popup", without("howtoplay_chain2"), kSounds,
         "how-to-play popup \"howtoplay_chain2\": no event \"howtoplay_chain2\""},
        {"the tournament's popup for the desktop", without("howtoplay_tournament3_PC"), kSounds,
         "no event \"howtoplay_tournament3_PC\""},
        {"a tool's popup", without("howtoplay_tool8_normal"), kSounds, "no event \"howtoplay_tool8_normal\""},
        {"the map's popup", without("howtoplay_map_unlock"), kSounds, "no event \"howtoplay_map_unlock\""},
        {"a story's voice-over", without("story_lastbuilding"), "project/StoryData/LastBuilding",
         "story \"LastBuilding\": no event \"story_lastbuilding\""},
        {"a story without a voice-over",
         Planted(VoiceOverData(), [](VoiceOverData& v) { v.city.voiceOvers["Intro"].clear(); }),
         "project/StoryData/Intro", "no \"VoiceOver\""},
        {"a popup's event in another letter case",
         Planted(VoiceOverData(),
                 [](VoiceOverData& v) {
                     // The lower-case name is dropped and a differently cased one added, so the
                     // check must name the case mismatch instead of passing.
                     RemoveName(v.events, "howtoplay_energy");
                     v.events.push_back("HowToPlay_Energy");
                 }),
         kSounds, "only \"HowToPlay_Energy\", whose letter case differs"},
    };
}

TEST(VoiceOverCheck, RefusesAPopupOrStoryWithoutItsEvent) {
    for (const VoiceOverFault& fault : VoiceOverFaults()) {
        SCOPED_TRACE(fault.what);
        const GameDataFailures failures = Check(fault.voices);
        // Exactly one summary is expected per fault, which is VoiceOverMissing at the fault's
        // place.
        EXPECT_EQ(Summarise(failures),
                  (std::vector<std::string>{Summary(GameDataRule::VoiceOverMissing, fault.where)}));
        // The guard keeps front() from running on an empty list when the summary test above has
        // already failed.
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detail), std::string::npos)
                << failures.front().detail;
        }
    }
}

}  // namespace
}  // namespace kol::impl
