/*
 * Tests CheckSoundEventData and ListAnimationSoundEvents on sound data built in a
 * LoaderDataFolder. SoundData holds a complete game's events, extra events, sound files and board
 * and menu animations, and EffectAnimation builds the animations' effect tracks. Write puts the
 * locale, xml/sfx.xml (including the events the code plays), the ogg files and xml/animations.xml
 * into the folder. The fault table and the later tests each change one part of the complete data
 * and expect one failure that names the rule, the place and what is missing.
 */
#include "tools/koldatacheck/SoundEventCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "tools/koldatacheck/tests/FailureSummary.h"
#include "tools/koldatacheck/tests/GameTuningData.h"

namespace kol::impl {
namespace {

// These are the places the failure summaries name. The animation places follow the animations
// document with the ScreenName that Write gives each group.
const std::string kSounds = "xml/sfx";
const std::string kBoardAnimations = "xml/animations: development/Screens/MatchAnimations";
const std::string kMenuAnimations = "xml/animations: framework/Screens/MainMenu";

// An animation whose effect track plays the records ("cadi" for a sound
// event, "particle" for an emitter) at frames 0 and 1.
std::string EffectAnimation(const std::string& name, const std::vector<std::string>& firstFrame,
                            const std::vector<std::string>& secondFrame = {}) {
    // A record starting with "pe:" becomes a particle effect with the prefix cut off, so
    // "pe:M5Sparks" plays the emitter M5Sparks. Any other record becomes a "cadi" sound record as
    // written.
    const auto keyFrame = [](int frame, const std::vector<std::string>& records) {
        std::string effects;
        for (const std::string& record : records) {
            const bool particle = record.starts_with("pe:");
            effects += std::string("<Effect><EffectType>") + (particle ? "particle" : "cadi") +
                       "</EffectType><EffectString>" + (particle ? record.substr(3) : record) +
                       "</EffectString></Effect>";
        }
        return "<KeyFrame><Type>effect</Type><Frame>" + std::to_string(frame) + "</Frame><Effects>" +
               effects + "</Effects></KeyFrame>";
    };
    // The second key frame is written only when it has records, so a one-frame animation has a
    // single key frame at frame 0.
    return "<Animation><Name>" + name +
           "</Name><TimelineAnimation><FrameCount>2</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineEffect</ObjectId>" +
           keyFrame(0, firstFrame) + (secondFrame.empty() ? "" : keyFrame(1, secondFrame)) +
           "</ObjectAnimation></TimelineAnimation></Animation>";
}

// The sound data of a game: the events of xml/sfx with their files, the
// animations that play some of them, and the languages offered. Each part
// can be changed to plant a fault.
struct SoundData {
    // Each of these events gets a file of the same name in files, and each is played by one of the
    // animations below.
    std::vector<std::string> events = {"joker_m5_disappear", "board_ani", "menu_open"};
    // Events beside those of SoundEvents, written as they stand.
    std::string moreEvents = "<voice><File>voice_{lng}.ogg</File></voice>";
    // The voice event's {lng} file must exist for each language, EN and DE. The "one language"
    // fault shows this by removing voice_DE.ogg.
    std::vector<std::string> files = {"joker_m5_disappear.ogg", "board_ani.ogg", "menu_open.ogg",
                                      "voice_EN.ogg", "voice_DE.ogg"};
    // FieldDisappears starts board_ani and stops it again with "~board_ani". The joker animation
    // mixes a sound event with a particle record.
    std::string boardAnimations =
        EffectAnimation("joker_M5_disappear", {"joker_m5_disappear", "pe:M5Sparks"}) +
        EffectAnimation("FieldDisappears", {"board_ani"}, {"~board_ani"});
    std::string menuAnimations = EffectAnimation("open_TopPanel", {"menu_open"});

    void Write(const testing::LoaderDataFolder& data) const {
        // The two languages set here are the ones each event's file is checked in, as the "(EN,
        // DE)" details show.
        data.WriteFrameworkSettings(
            "<Locale><Languages>EN,DE</Languages><StandardLanguage>EN</StandardLanguage></Locale>");
        // The events the game's code plays are added to the game group, each with its own file
        // below, so complete data leaves only the planted fault to find.
        std::vector<std::string> all = events;
        for (const std::string& event : testing::CodeSoundEvents()) {
            all.push_back(event);
        }
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><game>" + testing::SoundEvents(all) + "</game>" + moreEvents + "</sfx>");
        for (const std::string& event : testing::CodeSoundEvents()) {
            data.WriteGameData("sfx/common/" + event + ".ogg", "ogg");
        }
        for (const std::string& file : files) {
            data.WriteGameData("sfx/common/" + file, "ogg");
        }
        // Each group's ScreenName is what the failures' places name after "xml/animations: ".
        data.WriteGameData("xml/animations.xml",
                           "<Animations><Match><ScreenName>development/Screens/MatchAnimations</ScreenName>" +
                               boardAnimations +
                               "</Match><Menu><ScreenName>framework/Screens/MainMenu</ScreenName>" +
                               menuAnimations + "</Menu></Animations>");
    }
};

GameDataFailures Check(const SoundData& sounds) {
    testing::LoaderDataFolder data;
    sounds.Write(data);
    GameDataFailures failures;
    CheckSoundEventData(failures);
    return failures;
}

TEST(SoundEventCheck, PassesCompleteSoundData) {
    const GameDataFailures failures = Check(SoundData());
    // Each failure is reported with its full description rather than as a list that is just
    // expected to be empty.
    for (const GameDataFailure& failure : failures) {
        ADD_FAILURE() << DescribeFailure(failure);
    }
}

// The animations' sound records, as the engine reads them: each event once
// per animation, a stop's "~" taken off, the particle records left out.
TEST(SoundEventCheck, ListsTheSoundEventsOfEveryAnimation) {
    testing::LoaderDataFolder data;
    SoundData().Write(data);
    GameDataFailures failures;
    std::vector<std::string> listed;
    // The expected list has three entries: FieldDisappears gives board_ani once although it also
    // stops it, and the joker's particle record is not listed.
    for (const SoundEventUse& use : ListAnimationSoundEvents(failures)) {
        listed.push_back(use.where + " | " + use.what + " | " + use.event);
    }
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(listed, (std::vector<std::string>{
                          kBoardAnimations + " | animation \"joker_M5_disappear\" | joker_m5_disappear",
                          kBoardAnimations + " | animation \"FieldDisappears\" | board_ani",
                          kMenuAnimations + " | animation \"open_TopPanel\" | menu_open",
                      }));
}

// One fault planted in complete data: the checker names where the event or
// file is asked for, what asks for it and what is missing.
struct SoundFault {
    const char* what;
    SoundData sounds;
    std::vector<std::string> expected;
    std::string detail;
};

// Each row passes a fresh SoundData and a lambda that changes one part of it to Planted. An event
// that is only stopped is still required. An event in another letter case is refused with a hint.
// An effect key frame without its Effects cannot be read. A plain file is missing in every
// language, but a {lng} file only in the language that lacks it.
std::vector<SoundFault> SoundFaults() {
    return {
        {"an animation's event",
         Planted(SoundData(), [](SoundData& s) { RemoveName(s.events, "menu_open"); }),
         {Summary(GameDataRule::SoundEventMissing, kMenuAnimations)},
         "animation \"open_TopPanel\": no event \"menu_open\""},
        {"an event only stopped by an animation",
         Planted(SoundData(),
                 [](SoundData& s) { s.boardAnimations = EffectAnimation("FieldDone", {"~field_hum"}); }),
         {Summary(GameDataRule::SoundEventMissing, kBoardAnimations)},
         "animation \"FieldDone\": no event \"field_hum\""},
        {"an animation's event named in another letter case",
         Planted(SoundData(),
                 [](SoundData& s) {
                     s.boardAnimations = EffectAnimation("joker_M5_disappear", {"joker_M5_disappear"});
                 }),
         {Summary(GameDataRule::SoundEventMissing, kBoardAnimations)},
         "animation \"joker_M5_disappear\": no event \"joker_M5_disappear\", only \"joker_m5_disappear\", "
         "whose "
         "letter case differs"},
        {"an animation whose key frames cannot be read",
         Planted(SoundData(),
                 [](SoundData& s) {
                     s.boardAnimations =
                         "<Animation><Name>broken</Name><TimelineAnimation><ObjectAnimation><ObjectId>"
                         "TimelineEffect</ObjectId><KeyFrame><Type>effect</Type><Frame>0</Frame>"
                         "</KeyFrame></ObjectAnimation></TimelineAnimation></Animation>";
                 }),
         {Summary(GameDataRule::SoundEventMissing, kBoardAnimations)},
         "animation \"broken\" cannot be read"},
        {"an event's file",
         Planted(SoundData(), [](SoundData& s) { RemoveName(s.files, "joker_m5_disappear.ogg"); }),
         {Summary(GameDataRule::SoundFileMissing, kSounds)},
         "event \"joker_m5_disappear\": no file \"sfx/common/joker_m5_disappear.ogg\" (EN, DE)"},
        {"an event's file in one language",
         Planted(SoundData(), [](SoundData& s) { RemoveName(s.files, "voice_DE.ogg"); }),
         {Summary(GameDataRule::SoundFileMissing, kSounds)},
         "event \"voice\": no file \"sfx/common/voice_DE.ogg\" (DE)"},
        {"an event's second file",
         Planted(SoundData(),
                 [](SoundData& s) {
                     // A File1 entry is checked like File: board_ani.ogg exists and gone.ogg does
                     // not.
                     s.moreEvents = "<two><File>board_ani.ogg</File><File1>gone.ogg</File1></two>";
                 }),
         {Summary(GameDataRule::SoundFileMissing, kSounds)},
         "event \"two\": no file \"sfx/common/gone.ogg\" (EN, DE)"},
        {"an event's file stored in capitals",
         Planted(SoundData(),
                 [](SoundData& s) {
                     // The file is kept but stored under a name in another case, which is refused
                     // as ResourceNameCase rather than as a missing file.
                     RemoveName(s.files, "menu_open.ogg");
                     s.files.push_back("Menu_Open.ogg");
                 }),
         {Summary(GameDataRule::ResourceNameCase, kSounds)},
         "event \"menu_open\": \"sfx/common/menu_open.ogg\" stored as GameData/sfx/common/Menu_Open.ogg"},
    };
}

TEST(SoundEventCheck, RefusesAMissingEventOrFile) {
    for (const SoundFault& fault : SoundFaults()) {
        SCOPED_TRACE(fault.what);
        const GameDataFailures failures = Check(fault.sounds);
        // EXPECT_EQ does not stop the loop, so front() below needs the guard.
        EXPECT_EQ(Summarise(failures), fault.expected);
        if (!failures.empty()) {
            EXPECT_NE(failures.front().detail.find(fault.detail), std::string::npos)
                << failures.front().detail;
        }
    }
}

// The events the game's code plays by name, each naming the feature; one of
// them missing is refused as the sound document's.
TEST(SoundEventCheck, RefusesAnEventThatTheCodePlays) {
    // The detail of each refusal is the feature followed by the missing event.
    const struct {
        const char* event;
        const char* feature;
    } cases[] = {
        {"main", "the game's start-up music"},    {"dead_combo6_6", "the match screen"},
        {"ingame04", "the level screens' music"}, {"upload_boni_fly_increase", "the tournament's board"},
        {"star_fly", "the level solved popup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        testing::LoaderDataFolder data;
        SoundData().Write(data);
        // One code event is removed, while SoundData's own events and extras stay, so that removed
        // event is the only thing missing. Its ogg file, written by Write, stays in place.
        std::vector<std::string> events = testing::CodeSoundEvents();
        RemoveName(events, c.event);
        data.WriteGameData("xml/sfx.xml", "<sfx>" + testing::SoundEvents(events) +
                                              testing::SoundEvents(SoundData().events) +
                                              SoundData().moreEvents + "</sfx>");
        GameDataFailures failures;
        CheckSoundEventData(failures);
        // ASSERT_EQ ends the case on a mismatch, so front() below always has exactly one failure
        // to read.
        ASSERT_EQ(Summarise(failures),
                  std::vector<std::string>{Summary(GameDataRule::SoundEventMissing, kSounds)});
        EXPECT_EQ(failures.front().detail, std::string(c.feature) + ": no event \"" + c.event + "\"");
    }
}

// Both documents are unreadable XML. The checker reports one failure per document, the animations
// first, rather than one per event it looks up in them.
TEST(SoundEventCheck, RefusesAMissingSoundOrAnimationsDocumentOnce) {
    testing::LoaderDataFolder data;
    SoundData().Write(data);
    data.WriteGameData("xml/sfx.xml", "<sfx><broken></sfx>");
    data.WriteGameData("xml/animations.xml", "<Animations><open></Animations>");
    GameDataFailures failures;
    CheckSoundEventData(failures);
    EXPECT_EQ(Summarise(failures),
              (std::vector<std::string>{Summary(GameDataRule::SoundEventMissing, "xml/animations"),
                                        Summary(GameDataRule::SoundEventMissing, kSounds)}));
}

}  // namespace
}  // namespace kol::impl
