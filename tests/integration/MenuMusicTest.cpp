#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "host/sound/testing/WaveCapture.h"
#include "tests/fixture/GameProgramTest.h"

// The menu's music as a player hears it: the game's whole output, written by
// OpenAL Soft's wave-file device, while the menu shows.
namespace Ombrion::testing {
namespace {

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

// The menu's music rises linearly over five seconds of the game's clock. Each
// window is one second long: the loop plays one bass note a second and its
// chords are broken into eighth notes, so every window aligned to the music's
// start holds the same kind of sound and their levels differ by the fade. The
// tolerance covers the loop's notes sounding a little louder or softer.
constexpr double kFadeSeconds = 5.0;
constexpr double kFadeShareTolerance = 0.1;

// The sound log names each event as it starts.
constexpr const char* kMusicEvent = "menu_music";
// The cursor layer writes this line every ten seconds of the game's clock.
constexpr const char* kClockMark = "FrameRate:";
constexpr double kClockMarkPeriod = 10.0;

// How long the game may take from its menu to the end of the fade and two
// full seconds after it: a slow game's clock lags the wall clock, and the log
// may need two more marks of it to show that the fade has surely ended.
std::chrono::seconds GetHearingTimeout() {
    return 3 * GetStepTimeout();
}

// Seconds of the game's clock, as closely as its log tells them.
struct ClockReading {
    double least = 0.0;
    double most = 0.0;
};

// The game's clock against the log's. A frame that takes long counts for less
// on the game's clock, so a slow game's clock falls behind; it never runs
// ahead. The marks of the cursor layer pin it down every ten seconds of its
// own: between two marks it reads at least the first mark's time and what the
// second's leaves room for, at most the first's plus the time since and the
// second's. Where the game keeps pace, the marks lie ten seconds apart on the
// log's clock and the reading is exact.
class GameClock {
public:
    explicit GameClock(const std::vector<LogEntry>& log) {
        for (const LogEntry& entry : log) {
            if (entry.message.starts_with(kClockMark)) {
                marks_.push_back(entry.time);
            }
        }
    }

    bool HasMarkBefore(double time) const { return !marks_.empty() && marks_.front() <= time; }
    double GetLastMark() const { return marks_.back(); }

    // Seconds of the game's clock between two moments of the log's clock,
    // both after the first mark.
    ClockReading Between(double from, double to) const {
        const ClockReading start = At(from);
        const ClockReading end = At(to);
        return {std::max(0.0, end.least - start.most), std::min(to - from, end.most - start.least)};
    }

private:
    // The game's clock at the moment, counted from the first mark.
    ClockReading At(double time) const {
        const auto next = std::upper_bound(marks_.begin(), marks_.end(), time);
        const auto index = next - marks_.begin() - 1;
        const double atMark = kClockMarkPeriod * double(index);
        const double sinceMark = time - marks_[size_t(index)];
        if (next == marks_.end()) {
            return {atMark, atMark + sinceMark};
        }
        const double untilNext = *next - time;
        return {std::max(atMark, atMark + kClockMarkPeriod - untilNext),
                std::min(atMark + sinceMark, atMark + kClockMarkPeriod)};
    }

    std::vector<double> marks_;
};

// The fade's level as a share of the full level: linear in the game's clock.
double FadeShare(double gameSeconds) {
    return std::clamp(gameSeconds / kFadeSeconds, 0.0, 1.0);
}

// The least and the most share of the full level that the second of music
// after the start may hold, its level being the root mean square over the
// second of the fade's level times the loop's.
ClockReading ExpectedShare(const GameClock& clock, double start, int second) {
    constexpr int kSteps = 20;
    double least = 0.0;
    double most = 0.0;
    for (int step = 0; step < kSteps; ++step) {
        const double at = start + second + (step + 0.5) / kSteps;
        const ClockReading counted = clock.Between(start, at);
        least += std::pow(FadeShare(counted.least), 2);
        most += std::pow(FadeShare(counted.most), 2);
    }
    return {std::sqrt(least / kSteps), std::sqrt(most / kSteps)};
}

// The first whole second after the music's start at which the game's clock
// has surely counted the whole fade; nothing while the log cannot tell yet.
std::optional<int> FindFullSecond(const GameClock& clock, double start) {
    if (!clock.HasMarkBefore(start)) {
        return std::nullopt;
    }
    // After the last mark the least reading stands still.
    for (int second = 0;; ++second) {
        if (clock.Between(start, start + second).least >= kFadeSeconds) {
            return second;
        }
        if (start + second > clock.GetLastMark()) {
            return std::nullopt;
        }
    }
}

std::string Describe(const ClockReading& reading) {
    std::ostringstream text;
    text << "between " << reading.least << " and " << reading.most;
    return text.str();
}

class MenuMusic : public GameProgramTest {
protected:
    void SetUp() override {
        GameProgramTest::SetUp();
        // The capture's configuration, which the started game inherits, replaces
        // the null output of the test run until the test ends.
        environment_.Set("ALSOFT_DRIVERS", nullptr);
        environment_.Set("ALSOFT_CONF", nullptr);
        WaveCapture::SelectWaveOutput();
        // The start-up music would still be fading out under the menu's for
        // five seconds: renamed, it is not played, and the menu's music is
        // heard alone from the capture's first sound.
        installation_.ReplaceInDataFile("GameData/xml/sfx.xml", "<main>", "<startup_music_unheard>");
        installation_.ReplaceInDataFile("GameData/xml/sfx.xml", "</main>", "</startup_music_unheard>");
    }

    // When the music started, on the log's clock, once the sound log tells.
    std::optional<double> FindMusicStart() const {
        for (const LogEntry& entry : ParseLogEntries(installation_.ReadLog("sound-debug"))) {
            if (entry.message == kMusicEvent) {
                return entry.time;
            }
        }
        return std::nullopt;
    }

    GameClock ReadGameClock() const { return GameClock(ParseLogEntries(installation_.ReadLog())); }

    // Whether the capture holds the music up to two seconds after the game's
    // clock has surely counted the whole fade.
    bool HasHeardTheFade() const {
        const std::optional<double> start = FindMusicStart();
        const std::optional<int> fullSecond = start ? FindFullSecond(ReadGameClock(), *start) : std::nullopt;
        if (!fullSecond) {
            return false;
        }
        const std::optional<WaveCapture> capture = WaveCapture::ReadWritten();
        return capture && capture->Onset() + *fullSecond + 2.0 <= capture->Seconds();
    }

    // Runs the game to its menu, lets the music fade in and hold, and ends the
    // game in order, which completes the capture.
    void HearTheMenu() {
        ASSERT_NO_FATAL_FAILURE(StartToMenu());
        WaitFor("The menu's music, its fade counted by the game's clock and two seconds more,",
                GetHearingTimeout(), [&] { return HasHeardTheFade(); });
        Game().Signal(SIGTERM);
        ASSERT_EQ(Game().WaitForExit(GetStepTimeout()), 0);
    }

    kol::testing::ScopedEnvironment environment_;
};

// The fade is measured against the game's own clock, which the log shows: on
// a machine where the game keeps pace that is the wall clock and the capture
// must follow the five-second line closely; a slow game's fade lasts longer
// on the wall clock, as much as its clock is seen to lag.
TEST_F(MenuMusic, IsHeardFadingInOverFiveSecondsThenSteady) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(HearTheMenu());
    // The first sound is the music's start: without the start-up music the
    // loading screen and the intro play none, and the pointer rests away from
    // the menu's buttons, so no hover sound comes.
    const WaveCapture capture = WaveCapture::Read();
    const std::optional<double> start = FindMusicStart();
    ASSERT_TRUE(start) << "The sound log does not say when the music started";
    const GameClock clock = ReadGameClock();
    const std::optional<int> fullSecond = FindFullSecond(clock, *start);
    ASSERT_TRUE(fullSecond);
    const double onset = capture.Onset();
    const auto levelOfSecond = [&](int second) {
        return capture.Level(onset + second, onset + second + 1.0);
    };

    const double fullLevel = levelOfSecond(*fullSecond);
    EXPECT_GT(fullLevel, kLeastAudibleLevel) << "The menu's music is not heard after its fade.";
    EXPECT_NEAR(levelOfSecond(*fullSecond + 1) / fullLevel, 1.0, kFadeShareTolerance)
        << "The music is not steady after its fade.";

    for (int second = 0; second < *fullSecond; ++second) {
        const ClockReading expected = ExpectedShare(clock, *start, second);
        const double share = levelOfSecond(second) / fullLevel;
        const std::string context = "in second " + std::to_string(second) +
                                    " of the music, whose game clock counted " +
                                    Describe(clock.Between(*start, *start + second + 1.0)) + " s by its end";
        EXPECT_GE(share, expected.least - kFadeShareTolerance) << context;
        EXPECT_LE(share, expected.most + kFadeShareTolerance) << context;
    }
}

}  // namespace
}  // namespace Ombrion::testing
