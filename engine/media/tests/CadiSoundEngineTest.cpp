/*
 * Tests of CadiSoundEngine and ScreenMusic over fake players. SetUp defines five events, four of
 * them backed by 30-second files. Each test plays events, fires the per-frame update by hand and
 * inspects the fake factory's players in creation order. The tests cover when finished sounds
 * leave, window activity, switching sound off, per-channel volume, stopping by event, tagged
 * transactions and the music stack's fades.
 */
#include "engine/media/CadiSoundEngine.h"

#include <gtest/gtest.h>

#include "engine/core/base/EventJunction.h"
#include "engine/media/ScreenMusic.h"
#include "engine/media/Sound.h"
#include "engine/media/tests/SoundEventFixture.h"
#include "engine/platform/testing/TestWindow.h"

namespace kol {
namespace {

using testing::FakeAudioPlayer;

// The screen manager's per-frame tick is fired here by hand.
class CadiSoundEngineTest : public testing::SoundEventFixture {
protected:
    void SetUp() override {
        // The silent event has a Volume but no File.
        WriteEvents(
            "<click><File>click.wav</File></click><beep><File>beep.wav</File></beep>"
            "<silent><Volume>1</Volume></silent>"
            "<a><File>a.ogg</File><Type>music</Type><Loop>1</Loop></a>"
            "<b><File>b.ogg</File><Type>music</Type><Loop>1</Loop></b>");
        for (const char* file : {"click.wav", "beep.wav", "a.ogg", "b.ogg"}) {
            factory->AddFile(file, 30);
        }
        // The engine is made after the files are registered, and it gets the window so it can
        // follow the window's active state.
        engine = MakeRef<CadiSoundEngine>(window, MakeLibrary());
    }

    static void Tick(float seconds) {
        // The engine listens for OnUpdate on the event junction; the step in seconds is passed
        // along.
        impl::EventJunction::GetInstance()->Fire(&impl::EventJunctionEventSink::OnUpdate, nullptr, seconds);
    }

    // Indexes follow creation order, and at() throws if fewer players were made.
    FakeAudioPlayer& Player(size_t index) { return *factory->players.at(index); }

    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<CadiSoundEngine> engine;
};

TEST_F(CadiSoundEngineTest, PlayingNothingGivesNoneAndLogsNothing) {
    const size_t logged = log.Entries().size();
    EXPECT_EQ(engine->Play(""), nullptr);
    EXPECT_EQ(log.Entries().size(), logged);
    EXPECT_EQ(engine->Play("unknown"), nullptr);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
}

TEST_F(CadiSoundEngineTest, FinishedSoundsLeaveOnTheNextTick) {
    // The silent event gives a sound without a player, so click's player is index 0.
    ASSERT_NE(engine->Play("silent"), nullptr);
    CadiSound* click = engine->Play("click");
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(Player(0).playing);
    EXPECT_EQ(engine->GetLiveSoundCount(), 2u);
    // The first tick removes the sound without a player. The click stays until its player reaches
    // its 30 s length.
    Tick(0.016f);
    EXPECT_EQ(engine->GetLiveSoundCount(), 1u);
    Player(0).position = 30;
    Tick(0.016f);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
}

TEST_F(CadiSoundEngineTest, AnInactiveWindowPausesAndResumesOnlyWhatWasPlaying) {
    engine->Play("click");
    CadiSound* beep = engine->Play("beep");
    // Beep is paused by hand before the window goes inactive, so reactivation resumes only the
    // click.
    beep->GetImpl().Pause();
    window->SetActive(false);
    EXPECT_FALSE(Player(0).playing);
    window->SetActive(true);
    EXPECT_TRUE(Player(0).playing);
    EXPECT_FALSE(Player(1).playing);
}

TEST_F(CadiSoundEngineTest, SwitchingSoundOffStopsAllAndOnRestartsNone) {
    engine->Play("click");
    engine->Play("a");
    Sound::GetInstance()->SetSoundOn(false);
    EXPECT_TRUE(Player(0).stopped);
    EXPECT_TRUE(Player(1).stopped);
    // While sound is off, Play returns null.
    EXPECT_EQ(engine->Play("click"), nullptr);
    Sound::GetInstance()->SetSoundOn(true);
    // Turning sound back on restarts nothing; no new player is made until Play is called.
    Tick(0.016f);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
    EXPECT_EQ(factory->players.size(), 2u);
    EXPECT_NE(engine->Play("click"), nullptr);
}

TEST_F(CadiSoundEngineTest, AMusicChangeRelevelsMusicOnly) {
    engine->Play("click");
    engine->Play("a");
    const float click = Player(0).volume;
    Sound::GetInstance()->SetChannelFactor(0, SoundChannelMusic, 0.35f);
    // The music sound at a factor of 0.35 gets volume 0.35, while the effects player keeps its
    // earlier volume.
    EXPECT_FLOAT_EQ(Player(1).volume, 0.35f);
    EXPECT_FLOAT_EQ(Player(0).volume, click);
}

TEST_F(CadiSoundEngineTest, StopEventStopsThatEventAtOnce) {
    engine->Play("click");
    engine->Play("click");
    engine->Play("beep");
    engine->StopEvent("click");
    // Both click instances stop at once, and the tick then leaves only beep.
    EXPECT_TRUE(Player(0).stopped);
    EXPECT_TRUE(Player(1).stopped);
    EXPECT_FALSE(Player(2).stopped);
    Tick(0.016f);
    EXPECT_EQ(engine->GetLiveSoundCount(), 1u);
}

TEST_F(CadiSoundEngineTest, AnUncommittedTransactionStopsTheSoundsItMade) {
    {
        // The transaction is destroyed without Commit, so the music it started is stopped.
        CadiSoundTransaction transaction(*engine);
        transaction.PlayWithTag("x", "a");
    }
    ASSERT_EQ(factory->players.size(), 1u);
    EXPECT_TRUE(Player(0).stopped);
    Tick(0.016f);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
}

TEST_F(CadiSoundEngineTest, PlayingATaggedEventThatPlaysKeepsIt) {
    CadiSound* a = engine->Play("a");
    CadiSoundTransaction transaction(*engine);
    // No sound has tag x yet, so this stop finds nothing. After tagging, the second stop marks a.
    // Playing a again under y then keeps the playing sound, retags it and cancels its fade-out,
    // with no new player.
    transaction.StopWithTag("x");
    a->SetTag("x");
    transaction.StopWithTag("x");
    transaction.PlayWithTag("y", "a");
    transaction.Commit();
    EXPECT_EQ(a->GetTag(), "y");
    EXPECT_FALSE(a->IsFadingOut());
    EXPECT_EQ(factory->players.size(), 1u);
}

class ScreenMusicTest : public CadiSoundEngineTest {
protected:
    static void Seconds(float seconds) {
        // Whole 0.1 s ticks are fired until their sum reaches the span, so a span can take one
        // extra tick.
        for (float passed = 0; passed < seconds; passed += 0.1f) {
            Tick(0.1f);
        }
    }
};

TEST_F(ScreenMusicTest, ThePushedMusicFadesInAndTheSameMusicPlaysOn) {
    ScreenMusic music(engine);
    music.Push("a");
    // Pushing the music that is already playing reuses it, so there is still one player.
    music.Push("a");
    ASSERT_EQ(factory->players.size(), 1u);
    Seconds(5.2f);
    // After 5.2 s the fade-in has reached the full level of 0.7.
    EXPECT_FLOAT_EQ(Player(0).volume, 0.7f);
    // Popping back to the same music leaves it playing at full level.
    music.Pop();
    Seconds(1);
    EXPECT_FALSE(Player(0).stopped);
    EXPECT_FLOAT_EQ(Player(0).volume, 0.7f);

    // Popping the last entry fades it out: about half level after 2.5 s, and stopped and gone
    // after 5.2 s in all.
    music.Pop();
    Seconds(2.5f);
    EXPECT_NEAR(Player(0).volume, 0.35f, 0.02f);
    Seconds(2.7f);
    EXPECT_TRUE(Player(0).stopped);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
    EXPECT_EQ(factory->players.size(), 1u);
}

TEST_F(ScreenMusicTest, PoppingBackFadesTheTopOutAndANewInstanceIn) {
    ScreenMusic music(engine);
    music.Push("a");
    Seconds(5.2f);
    music.Push("b");
    Seconds(5.2f);
    ASSERT_EQ(factory->players.size(), 2u);
    // Pushing b fades a out completely and stops its player.
    EXPECT_TRUE(Player(0).stopped);
    music.Pop();
    // Popping starts a new instance of a as player 2 instead of reviving player 0.
    ASSERT_EQ(factory->players.size(), 3u);
    EXPECT_EQ(Player(2).fileName, "a.ogg");
    Seconds(2.5f);
    // Midway through the cross-fade the outgoing b and the incoming a are both near half of 0.7.
    EXPECT_NEAR(Player(1).volume, 0.35f, 0.02f);
    EXPECT_NEAR(Player(2).volume, 0.35f, 0.02f);
    Seconds(2.7f);
    EXPECT_TRUE(Player(1).stopped);
    EXPECT_FALSE(Player(2).stopped);
}

TEST_F(ScreenMusicTest, EmptyPushesUseTheDefaultMusicAndEmptyPopsDoNothing) {
    {
        ScreenMusic music(engine);
        // A pop on an empty stack does nothing. An empty push with no MainMusic setting pushes
        // nothing.
        music.Pop();
        music.Push("");
        EXPECT_TRUE(music.GetStack().empty());
    }
    data.WriteFrameworkSettings("<TMusic><MainMusic>b</MainMusic></TMusic>");
    // The cache is cleared so the new framework settings are actually read.
    ResourceLoader::GetInstance()->ClearCache();
    ScreenMusic music(engine);
    music.Push("");
    EXPECT_EQ(music.GetStack(), std::vector<std::string>{"b"});
    EXPECT_EQ(Player(0).fileName, "b.ogg");
}

TEST_F(ScreenMusicTest, GoingAwayStopsTheStacksMusicAtOnce) {
    {
        ScreenMusic music(engine);
        music.Push("a");
        music.Push("b");
    }
    // Destroying ScreenMusic stops both stacked players at once, without any tick.
    EXPECT_TRUE(Player(0).stopped);
    EXPECT_TRUE(Player(1).stopped);
}

}  // namespace
}  // namespace kol
