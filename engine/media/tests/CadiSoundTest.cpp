/*
 * Tests of CadiSound and CadiSoundLibrary over fake players. Each test writes event XML, registers
 * file lengths with the fake factory, creates sounds from the library and reads the players back
 * by creation index. They cover volume parsing, channel choice by Type, nested groups and form
 * factors, file lists per language, fade steps, listener calls, and the cross-fading of multi-file
 * and looping events.
 */
#include <gtest/gtest.h>

#include "engine/media/CadiSound.h"
#include "engine/media/CadiSoundLibrary.h"
#include "engine/media/Sound.h"
#include "engine/media/tests/SoundEventFixture.h"

namespace kol {
namespace {

using testing::FakeAudioPlayer;

class CadiSoundTest : public testing::SoundEventFixture {
protected:
    FakeAudioPlayer& Player(size_t index) { return *factory->players.at(index); }
};

class StopCounter : public CadiSoundEventSink {
public:
    // Counts listener calls without looking at the sound.
    void OnCadiSoundStopped(CadiSound* /*sound*/) override { ++stops; }
    void OnCadiSoundStarted(CadiSound* /*sound*/) override { ++starts; }
    int stops = 0;
    int starts = 0;
};

TEST_F(CadiSoundTest, VolumesAbove1ArePercentages) {
    WriteEvents(
        "<a><File>a.wav</File><Volume>50</Volume></a><b><File>a.wav</File><Volume>0.5</Volume></b>"
        "<c><File>a.wav</File><Volume>1</Volume></c>");
    // All three events share a.wav, so each Start makes the next player in order.
    factory->AddFile("a.wav", 1);
    CadiSoundLibrary library = MakeLibrary();
    const float channel = Sound::GetInstance()->GetChannelVolume(SoundChannelEffects);
    // 50 is read as 50 %, giving 0.5, while 0.5 and 1 stay as written. Each player's volume is the
    // event volume times the effects channel volume.
    const float expected[] = {0.5f, 0.5f, 1.0f};
    size_t index = 0;
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        library.CreateSound(name)->Start(false);
        EXPECT_FLOAT_EQ(Player(index).volume, expected[index] * channel);
        ++index;
    }
}

TEST_F(CadiSoundTest, TheTypeChoosesTheChannel) {
    WriteEvents(
        "<m><Type>music</Type></m><e><Type>environment</Type></e><x><Type>Music</Type></x>"
        "<n><Loop>0</Loop></n>");
    CadiSoundLibrary library = MakeLibrary();
    EXPECT_EQ(library.CreateSound("m")->GetChannel(), SoundChannelMusic);
    EXPECT_EQ(library.CreateSound("e")->GetChannel(), SoundChannelBackground);
    // "Music" with a capital letter does not match the music type and falls back to effects, as
    // does an event with no Type.
    EXPECT_EQ(library.CreateSound("x")->GetChannel(), SoundChannelEffects);
    EXPECT_EQ(library.CreateSound("n")->GetChannel(), SoundChannelEffects);
}

TEST_F(CadiSoundTest, GroupsNestAndFormFactorsHideEvents) {
    WriteEvents(
        "<ui><buttons><click><File>a.wav</File></click></buttons>"
        "<pc><File>a.wav</File><FormFactor>PC,M1</FormFactor></pc>"
        "<x><File>a.wav</File><FormFactor>M1,M2</FormFactor></x></ui>");
    factory->AddFile("a.wav", 1);
    CadiSoundLibrary library = MakeLibrary();
    // Leaf events are defined however deeply they are nested, and group elements are not events.
    EXPECT_TRUE(library.IsEventDefined("click"));
    EXPECT_TRUE(library.IsEventDefined("pc"));
    EXPECT_FALSE(library.IsEventDefined("buttons"));
    EXPECT_FALSE(library.IsEventDefined("ui"));
    // x lists only M1 and M2, so it is hidden, and asking for it logs a warning on the sound
    // channel.
    EXPECT_EQ(library.CreateSound("x"), nullptr);
    const auto entries = log.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().channel, kSoundLogChannel);
    EXPECT_EQ(entries.back().severity, LogSeverityWarning);
    EXPECT_EQ(entries.back().message, "Missing event: 'x'.");
}

// The events of this device by name, and the files each plays in a
// language: "File", "File1", ... up to the first gap, "{lng}" expanded.
TEST_F(CadiSoundTest, ListsTheEventsAndTheFilesTheyPlay) {
    WriteEvents(
        "<ui><click><File>a.wav</File><File1>b_{lng}.wav</File1><File3>c.wav</File3></click></ui>"
        "<voice><File>v_{lng}.ogg</File></voice><silent><Loop>1</Loop></silent>"
        "<x><File>a.wav</File><FormFactor>M1</FormFactor></x>");
    const CadiSoundLibrary library = MakeLibrary();
    // Names come back sorted. The hidden x and the groups are left out, while silent is listed
    // although it has no file.
    EXPECT_EQ(library.GetEventNames(), (std::vector<std::string>{"click", "silent", "voice"}));
    // In DE, b_{lng}.wav becomes b_DE.wav, and c.wav in File3 is dropped because File2 is missing.
    EXPECT_EQ(library.GetEventFiles("click", "DE"), (std::vector<std::string>{"a.wav", "b_DE.wav"}));
    EXPECT_EQ(library.GetEventFiles("voice", "EN"), std::vector<std::string>{"v_EN.ogg"});
    EXPECT_TRUE(library.GetEventFiles("silent", "EN").empty());
    EXPECT_TRUE(library.GetEventFiles("x", "EN").empty());
}

TEST_F(CadiSoundTest, AMissingFileMakesNoSound) {
    WriteEvents("<a><File>gone.wav</File></a>");
    CadiSoundLibrary library = MakeLibrary();
    // gone.wav is not registered with the factory, so no player can be made.
    EXPECT_EQ(library.CreateSound("a"), nullptr);
    EXPECT_EQ(log.Entries().back().message, "Sound file absent or invalid: 'gone.wav'.");
}

TEST_F(CadiSoundTest, AHalfSecondStepMovesAFadeByOnlyTwoHundredths) {
    WriteEvents("<a><File>a.wav</File></a>");
    factory->AddFile("a.wav", 1);
    CadiSoundLibrary library = MakeLibrary();
    RefCounterPtr<CadiSound> sound = library.CreateSound("a");
    // Start(true) begins a fade-in at level 0.
    sound->Start(true);
    EXPECT_EQ(sound->GetFadeLevel(), 0.0f);
    EXPECT_TRUE(sound->UpdateFade(0.5f));
    EXPECT_FLOAT_EQ(sound->GetFadeLevel(), 0.02f);
    sound->SetFadingOut(true);
    // Fading out, a 0.05 s step lowers the level by 0.01, which is 0.2 per second. The 0.5 s step
    // above moved it by only 0.02, the amount of a 0.1 s step.
    EXPECT_TRUE(sound->UpdateFade(0.05f));
    EXPECT_FLOAT_EQ(sound->GetFadeLevel(), 0.01f);
    // This step takes the level to 0, so UpdateFade returns false and the player is silent.
    EXPECT_FALSE(sound->UpdateFade(0.5f));
    EXPECT_EQ(Player(0).volume, 0.0f);
}

TEST_F(CadiSoundTest, StoppingTwiceTellsTheListenersOnce) {
    WriteEvents("<a><File>a.wav</File></a>");
    factory->AddFile("a.wav", 1);
    CadiSoundLibrary library = MakeLibrary();
    RefCounterPtr<CadiSound> sound = library.CreateSound("a");
    StopCounter counter;
    sound->AddSink(&counter);
    sound->Start(false);
    sound->Stop();
    // The second Stop sends no second notification.
    sound->Stop();
    // The sink is removed because the sound outlives the counter declared after it.
    sound->RemoveSink(&counter);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.stops, 1);
    EXPECT_TRUE(Player(0).stopped);
}

TEST_F(CadiSoundTest, ACrossFadeSplitsTheVolumeByTheOutgoingFilesTimeLeft) {
    WriteEvents("<a><File>one.ogg</File><File1>two.ogg</File1><PlayAll>1</PlayAll><Fade>1</Fade></a>");
    factory->AddFile("one.ogg", 20);
    factory->AddFile("two.ogg", 20);
    CadiSoundLibrary library = MakeLibrary();
    RefCounterPtr<CadiSound> sound = library.CreateSound("a");
    sound->Start(false);
    impl::CadiSoundImpl& sequence = sound->GetImpl();
    // A volume of 1 makes each player's volume read directly as its share of the cross-fade.
    sequence.SetVolume(1.0f);
    // With 4.5 s of the 20 s file left, the next update has already started the second file.
    Player(0).position = 15.5f;
    sequence.Update(0.1f);
    ASSERT_EQ(factory->players.size(), 2u);
    EXPECT_TRUE(Player(1).playing);
    // With 2 s left, the outgoing file gets 0.4 and the incoming file 0.6, which fits a 5 s fade
    // window.
    Player(0).position = 18;
    sequence.Update(0.1f);
    EXPECT_FLOAT_EQ(Player(1).volume, 0.6f);
    EXPECT_FLOAT_EQ(Player(0).volume, 0.4f);

    // Without Loop the last file is let go near its end, and the sequence ends.
    Player(0).position = 20;
    // The outgoing file has reached its end and its player is stopped.
    sequence.Update(0.1f);
    EXPECT_TRUE(Player(0).stopped);
    Player(1).position = 15.5f;
    // The last file at 15.5 s is not finished on this update. It is let go on the next one, which
    // also stops its player.
    sequence.Update(0.1f);
    EXPECT_FALSE(sequence.IsFinished());
    sequence.Update(0.1f);
    EXPECT_TRUE(sequence.IsFinished());
    EXPECT_TRUE(Player(1).stopped);
}

TEST_F(CadiSoundTest, AShortLoopingFileCrossFadesOverHalfItsLength) {
    WriteEvents("<a><File>short.ogg</File><Loop>1</Loop><Fade>1</Fade></a>");
    // The 4 s file cross-fades over 2 s. At 3 s, 1 s is left, so the new copy takes half the
    // volume.
    factory->AddFile("short.ogg", 4);
    CadiSoundLibrary library = MakeLibrary();
    RefCounterPtr<CadiSound> sound = library.CreateSound("a");
    sound->Start(false);
    impl::CadiSoundImpl& sequence = sound->GetImpl();
    for (int frame = 0; frame < 10; ++frame) {
        sequence.Update(0.016f);
    }
    // Ten short frames at position 0 do not start a second copy.
    EXPECT_EQ(factory->players.size(), 1u);
    Player(0).position = 2.5f;
    // With 1.5 s left, inside the 2 s window, the second copy starts.
    sequence.Update(0.016f);
    ASSERT_EQ(factory->players.size(), 2u);
    Player(0).position = 3;
    sequence.Update(0.016f);
    EXPECT_FLOAT_EQ(Player(1).volume / (Player(0).volume + Player(1).volume), 0.5f);
}

TEST_F(CadiSoundTest, PausingAndStoppingASequenceSilencesEveryPlayer) {
    WriteEvents(
        "<a><File>one.ogg</File><File1>two.ogg</File1><File2>one.ogg</File2><PlayAll>1</PlayAll><Fade>1</"
        "Fade></a>");
    factory->AddFile("one.ogg", 4);
    factory->AddFile("two.ogg", 4);
    CadiSoundLibrary library = MakeLibrary();
    RefCounterPtr<CadiSound> sound = library.CreateSound("a");
    sound->Start(false);
    impl::CadiSoundImpl& sequence = sound->GetImpl();
    sequence.Update(0.1f);
    sequence.Update(0.1f);
    // Three players made in two updates: the first outgoing one was let go and stopped.
    ASSERT_EQ(factory->players.size(), 3u);
    EXPECT_TRUE(Player(0).stopped);
    // Pause silences both remaining players. Stop then leaves no player both held outside the
    // factory and unstopped.
    sequence.Pause();
    EXPECT_FALSE(Player(1).playing);
    EXPECT_FALSE(Player(2).playing);
    sound->Stop();
    EXPECT_EQ(factory->CountPlayersInUse(), 0);
}

TEST_F(CadiSoundTest, PreloadingExpandsTheLanguageAsPlayingDoes) {
    WriteEvents(
        "<a><File>voice{lng}.ogg</File><File1>b.ogg</File1><Prepare>1</Prepare></a>"
        "<c><File>c.ogg</File></c>");
    CadiSoundLibrary library = MakeLibrary();
    // Only event a has Prepare, so its two files are preloaded and c.ogg is not.
    library.PreloadFiles();
    ASSERT_EQ(factory->preloaded.size(), 2u);
    EXPECT_EQ(factory->preloaded[0].find("{lng}"), std::string::npos);
    EXPECT_EQ(factory->preloaded[1], "b.ogg");
}

}  // namespace
}  // namespace kol
