/*
 * Tests BlackScreen and the progress from MakeBlackScreenProgress. The screen clears to opaque
 * black, draws nothing and still reports itself transparent. The progress turns the test window's
 * wait indicator on at once, and off when it reaches 1 or is destroyed, with a pump request after
 * each switch. PumpCounter records the switch history seen at each pump request, so the tests
 * check the order of switching and pumping.
 */
#include "engine/stdscreens/BlackScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"

namespace kol {
namespace {

class PumpCounter : public GameContextEventSink {
public:
    explicit PumpCounter(testing::TestWindow& window) : window_(window) {}
    void OnPumpRequested(GameContext& /*context*/) override {
        // A snapshot of the whole history: {true} means the pump came after the indicator went on.
        waitingAtPump.push_back(window_.waitIndicatorSwitches);
    }
    std::vector<std::vector<bool>> waitingAtPump;

private:
    testing::TestWindow& window_;
};

class CloseRecorder : public ScreenEventSink {
public:
    void OnScreenClose(Screen* screen) override { closed.push_back(screen); }
    std::vector<Screen*> closed;
};

class BlackScreenTest : public testing::StdScreensFixture {
protected:
    BlackScreenTest() {
        MakeContext();
        manager = MakeRef<ScreenManager>(context);
    }
    // Screens are released before the fixture's context goes away.
    ~BlackScreenTest() override { manager->ReleaseScreens(); }

    RefCounterPtr<ScreenManager> manager;
};

TEST_F(BlackScreenTest, ItClearsEverythingWithOpaqueBlackAndLetsTheScreensBelowBeDrawn) {
    const auto screen = MakeRef<BlackScreen>(context);
    EXPECT_TRUE(screen->IsTransparent());
    Recorder().clears.clear();
    screen->Render();
    const std::vector<Color> black = {Color{0, 0, 0, 255}};
    EXPECT_EQ(Recorder().clears, black);
    EXPECT_TRUE(Recorder().draws.empty());
}

TEST_F(BlackScreenTest, TheProgressShowsTheWaitIndicatorUntilItFinishesAndTheScreenClosesItself) {
    testing::TestWindow& window = *environment.GetWindow();
    PumpCounter pumps(window);
    const EventSubscription subscription(*context, &pumps);
    CloseRecorder closes;
    const EventSubscription screenEvents(manager->GetScreenEvents(), &closes);
    {
        ProgressInfo progress = MakeBlackScreenProgress(*manager, "");
        // Exactly one pump so far, asked for after the indicator was already on.
        EXPECT_EQ(pumps.waitingAtPump, std::vector<std::vector<bool>>{{true}});
        const Screen* black = manager->GetCurrentMainScreen();
        ASSERT_NE(dynamic_cast<const BlackScreen*>(black), nullptr);
        // Shown, it closed itself at once.
        EXPECT_EQ(closes.closed, std::vector<Screen*>{const_cast<Screen*>(black)});
        EXPECT_EQ(window.waitIndicatorSwitches, std::vector<bool>{true});
        progress.SetProgress(0.5f);
        // A partial progress switches nothing.
        EXPECT_EQ(window.waitIndicatorSwitches, std::vector<bool>{true});
        progress.SetProgress(1.0f);
        EXPECT_EQ(window.waitIndicatorSwitches, (std::vector<bool>{true, false}));
    }
    EXPECT_EQ(window.waitIndicatorSwitches, (std::vector<bool>{true, false}));
}

TEST_F(BlackScreenTest, TheProgressAsksForAPumpAsItStartsAndAgainOnceTheIndicatorIsOffAsItGoes) {
    testing::TestWindow& window = *environment.GetWindow();
    PumpCounter pumps(window);
    const EventSubscription subscription(*context, &pumps);
    {
        ProgressInfo finished = MakeBlackScreenProgress(*manager, "");
        finished.SetProgress(1.0f);
    }
    { const ProgressInfo abandoned = MakeBlackScreenProgress(*manager, ""); }
    // The second progress was destroyed without reaching 1 and still switched off: one on and one
    // off for each progress.
    EXPECT_EQ(window.waitIndicatorSwitches, (std::vector<bool>{true, false, true, false}));
    const std::vector<std::vector<bool>> expected = {
        {true}, {true, false}, {true, false, true}, {true, false, true, false}};
    // Each snapshot is one switch longer than the one before, so a pump followed every switch.
    EXPECT_EQ(pumps.waitingAtPump, expected);
}

}  // namespace
}  // namespace kol
