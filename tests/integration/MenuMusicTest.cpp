#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "host/sound/testing/WaveCapture.h"
#include "host/win/testing/ChildProcess.h"
#include "tests/integration/GameProgram.h"

// The menu's music as a player hears it: the game's whole output, written by
// OpenAL Soft's wave-file device, while the menu shows.
namespace Ombrion::testing {
namespace {

using namespace std::chrono_literals;

using host::sound::testing::WaveCapture;

// The level the faded-in music should reach: the synthesised loop's RMS
// (kolsound's report of menu_music) times the event's volume (data/sounds/
// menu_music.xml) times the default music volume. The capture adds the left
// and the right channel: the mono loop panned to the middle keeps between half
// and all of that on each side, so the sum holds between one and two times
// it; heard music passes a quarter of it.
constexpr double kLoopLevel = 0.139;
constexpr double kEventVolume = 0.7;
constexpr double kDefaultMusicVolume = 0.7;
constexpr double kFullMusicLevel = kLoopLevel * kEventVolume * kDefaultMusicVolume;
constexpr double kLeastAudibleLevel = kFullMusicLevel / 4;

// How long the menu shows: the five seconds of the fade and two more of full
// music, with room for the start found after the log's line.
constexpr auto kMenuTime = 7500ms;
constexpr double kFadeSeconds = 5.0;

// The menu's music rises linearly over five seconds. Each window is one second
// long: the loop plays one bass note a second and its chords are broken into
// eighth notes, so every window aligned to the music's start holds the same
// kind of sound and their levels differ by the fade. The fade level is linear,
// so a window's level is its middle's fade level times the full level; the
// tolerance covers the loop's notes sounding a little louder or softer.
constexpr double kFadeShareTolerance = 0.1;

class MenuMusic : public ::testing::Test {
protected:
    void SetUp() override {
        serverReady_ = server_.Start("1024x768");
        // The capture's configuration, which the started game inherits, replaces
        // the null output of the test run until the test ends.
        environment_.Set("ALSOFT_DRIVERS", nullptr);
        environment_.Set("ALSOFT_CONF", nullptr);
        WaveCapture::SelectWaveOutput();
    }

    // Runs the game to its menu, lets the menu show, and ends the game in order.
    void ShowTheMenu() const {
        GameProcess game(installation_.GetProgramPath());
        GameWindow window;
        ASSERT_NO_FATAL_FAILURE(StartToMenu(installation_, game, window));
        std::this_thread::sleep_for(kMenuTime);
        game.Signal(SIGTERM);
        ASSERT_EQ(game.WaitForExit(30s), 0);
    }

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    kol::testing::ScopedEnvironment environment_;
    GameInstallation installation_{Renderer::Software};
};

TEST_F(MenuMusic, IsHeardFadingInOverFiveSecondsThenSteady) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(ShowTheMenu());
    // The game's device has closed: the file is complete. The first sound is
    // the music's start: the loading screen and the intro play none, and the
    // pointer rests away from the menu's buttons, so no hover sound comes.
    const WaveCapture capture = WaveCapture::Read();
    const double start = capture.Onset();
    ASSERT_GE(capture.Seconds(), start + kFadeSeconds + 2.0)
        << "The menu's music is too short to hear its fade: it starts at " << start << " s of "
        << capture.Seconds() << " s.";
    const auto levelAfterStart = [&](double from, double to) {
        return capture.Level(start + from, start + to);
    };

    const double fullLevel = levelAfterStart(kFadeSeconds, kFadeSeconds + 1.0);
    EXPECT_GT(fullLevel, kLeastAudibleLevel) << "The menu's music is not heard after its fade.";

    // A linear fade over five seconds averages a twentieth of the full level
    // over the first half second; a quarter leaves room for that half second
    // of the loop (a bass note's attack) being louder than the loop's average.
    const double firstHalfSecond = levelAfterStart(0.0, 0.5);
    EXPECT_LT(firstHalfSecond, fullLevel / 4)
        << "The music starts at " << firstHalfSecond << ", full " << fullLevel;

    for (int second = 0; second < int(kFadeSeconds); ++second) {
        const double share = levelAfterStart(second, second + 1.0) / fullLevel;
        const double fadeAtMiddle = (second + 0.5) / kFadeSeconds;
        EXPECT_NEAR(share, fadeAtMiddle, kFadeShareTolerance) << "in second " << second << " of the music";
    }

    const double lastSecond = levelAfterStart(kFadeSeconds + 1.0, kFadeSeconds + 2.0);
    EXPECT_NEAR(lastSecond / fullLevel, 1.0, kFadeShareTolerance)
        << "The music is not steady after its fade.";
}

}  // namespace
}  // namespace Ombrion::testing
