/*
 * Tests the loading screen: its progress bar, drawing, background and object order, and the
 * progress indicator the screen manager builds on it. StepCounter subscribes to the context and
 * records each requested step, which the tests count as a draw. The fixture writes 100 by 50 empty
 * and full bar pictures. MakeScreen writes a layout, makes the context only once, and builds a
 * screen from framework/Screens/Loading. Later tests start a manager, report progress through
 * MakeLoadingScreenProgress under a controlled clock, and check how closing the window during
 * loading raises the quit exception.
 */
#include "engine/stdscreens/LoadingScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenFactory.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

// Each call appends the requested step length, so the size of steps is the number of draws.
class StepCounter : public GameContextEventSink {
public:
    void OnStepRequested(GameContext& /*context*/, float seconds) override { steps.push_back(seconds); }
    std::vector<float> steps;
};

// The bars are pictures of 100 x 50 pixels.
std::string Layout(const std::string& keys, const std::string& objects) {
    // For example, Layout("", kBars) gives <Screens><Loading> followed by the two bar images and
    // </Loading></Screens>; keys are settings written ahead of the objects.
    return "<Screens><Loading>" + keys + objects + "</Loading></Screens>";
}

constexpr const char* kBars =
    "<TImage><ProgressBarEmpty><Source>gfx/bar_empty</Source></ProgressBarEmpty>"
    "<ProgressBarFull><Source>gfx/bar_full</Source></ProgressBarFull></TImage>";

class LoadingScreenTest : public testing::StdScreensFixture {
protected:
    // Both bars are the same size, so the revealed part can be compared against 100 by 50.
    LoadingScreenTest() {
        const testing::DataFolder& data = environment.GetData();
        testing::WriteDataPicture(data, "gfx/bar_empty",
                                  testing::MakeFilledPicture(100, 50, {40, 40, 40, 255}));
        testing::WriteDataPicture(data, "gfx/bar_full",
                                  testing::MakeFilledPicture(100, 50, {200, 160, 40, 255}));
    }
    // Only StartManager creates the manager, so tests without it skip the release.
    ~LoadingScreenTest() override {
        if (manager) {
            manager->ReleaseScreens();
        }
    }

    // A case loop that calls this several times rewrites the framework each time but reuses the
    // first context.
    RefCounterPtr<LoadingScreen> MakeScreen(const std::string& keys, const std::string& objects = kBars) {
        WriteFramework(Layout(keys, objects));
        if (!context) {
            MakeContext();
        }
        return MakeRef<LoadingScreen>(context, "framework/Screens/Loading", ProgressInfo());
    }
    // Returns the full bar's source rectangle, or an empty one when there is no such object.
    static IntRect FullBarPart(const LoadingScreen& screen) {
        RefCounterPtr<TSpriteBase> full;
        EXPECT_TRUE(screen.GetObjects().FindObject("ProgressBarFull", full));
        return full ? full->GetSprite()->GetSourceRect() : IntRect{};
    }
    // The subscription lasts until the fixture is destroyed, so every step from then on is
    // counted.
    void StartManager() {
        manager = MakeRef<ScreenManager>(context);
        steps = EventSubscription(*context, &counter);
    }

    StepCounter counter;
    EventSubscription steps;
    RefCounterPtr<ScreenManager> manager;
};

// Values are clamped: 1.7 is stored as 1 and -0.2 as 0. The rows show that a draw happens at an
// end or once 0.1 s has passed since the last draw. 10.59375 is 0.09375 after 10.5 and does not
// draw; 10.625 is 0.125 after it and does. 0.999995 and 0.000005 count as ends, and every step
// asks for 0.1 s.
TEST_F(LoadingScreenTest, ProgressIsLimitedAndDrawsAtTheEndsAndOncePerTenthOfASecond) {
    const RefCounterPtr<LoadingScreen> screen = MakeScreen("");
    // This test never starts the manager, so this is the only subscription feeding the counter.
    const EventSubscription subscription(*context, &counter);
    struct Report {
        double time;
        float value;
        float stored;
        bool draws;
    };
    const Report reports[] = {
        {10.0, 1.7f, 1.0f, true},
        {10.0, -0.2f, 0.0f, true},
        {10.0, 0.5f, 0.5f, false},
        {10.5, 0.30f, 0.30f, true},
        {10.53125, 0.31f, 0.31f, false},
        {10.5625, 0.32f, 0.32f, false},
        {10.59375, 0.33f, 0.33f, false},
        {10.625, 0.34f, 0.34f, true},
        {10.65, 0.999995f, 0.999995f, true},
        {10.675, 1.0f, 1.0f, true},
        {10.6875, 0.000005f, 0.000005f, true},
        {10.75, 0.4f, 0.4f, false},
    };
    for (const Report& report : reports) {
        clock.time = report.time;
        const size_t before = counter.steps.size();
        screen->SetProgress(report.value);
        EXPECT_FLOAT_EQ(screen->GetProgress(), report.stored) << report.time << " " << report.value;
        EXPECT_EQ(counter.steps.size(), before + (report.draws ? 1 : 0))
            << report.time << " " << report.value;
    }
    EXPECT_EQ(counter.steps, std::vector<float>(counter.steps.size(), 0.1f));
}

// No color, or a fully transparent black, gives opaque black. Any other color is kept, and the
// screen is transparent only when alpha is below 255.
TEST_F(LoadingScreenTest, WithoutABackgroundOfItsOwnTheScreenIsBlack) {
    const struct {
        const char* keys;
        Color background;
    } cases[] = {
        {"", {0, 0, 0, 255}},
        {"<BackgroundColor>00000000</BackgroundColor>", {0, 0, 0, 255}},
        {"<BackgroundColor>204080FF</BackgroundColor>", {32, 64, 128, 255}},
        {"<BackgroundColor>20408080</BackgroundColor>", {32, 64, 128, 128}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<LoadingScreen> screen = MakeScreen(c.keys);
        EXPECT_EQ(screen->GetBackgroundColor(), c.background) << c.keys;
        EXPECT_EQ(screen->IsTransparent(), c.background.alpha != 255) << c.keys;
    }
}

// At 0.4, the width is cut to 40 of 100 or the height to 20 of 50. rightleft keeps x 60 to 100 and
// bottomtop keeps y 30 to 50. A differently cased or unknown direction falls back to left to
// right.
TEST_F(LoadingScreenTest, TheFullBarIsRevealedAlongTheDirection) {
    const struct {
        const char* direction;
        IntRect part;
    } cases[] = {
        {"", {0, 0, 40, 50}},
        {"<ProgressDirection>leftright</ProgressDirection>", {0, 0, 40, 50}},
        {"<ProgressDirection>rightleft</ProgressDirection>", {60, 0, 100, 50}},
        {"<ProgressDirection>topbottom</ProgressDirection>", {0, 0, 100, 20}},
        {"<ProgressDirection>bottomtop</ProgressDirection>", {0, 30, 100, 50}},
        {"<ProgressDirection>TopBottom</ProgressDirection>", {0, 0, 40, 50}},
        {"<ProgressDirection>diagonal</ProgressDirection>", {0, 0, 40, 50}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<LoadingScreen> screen = MakeScreen(c.direction);
        screen->SetProgress(0.4f);
        screen->Update();
        EXPECT_EQ(FullBarPart(*screen), c.part) << c.direction;
    }
}

// The rows show that an empty bar after the full bar is moved just ahead of it. All other objects
// keep the layout's order, and a missing empty bar changes nothing.
TEST_F(LoadingScreenTest, TheEmptyBarIsDrawnUnderTheFullBarWhateverTheLayoutsOrder) {
    const std::string empty = "<ProgressBarEmpty><Source>gfx/bar_empty</Source></ProgressBarEmpty>";
    const std::string full = "<ProgressBarFull><Source>gfx/bar_full</Source></ProgressBarFull>";
    const std::string other = "<Frame><Source>gfx/bar_empty</Source></Frame>";
    const struct {
        std::string images;
        std::vector<std::string> order;
    } cases[] = {
        {empty + other + full, {"ProgressBarEmpty", "Frame", "ProgressBarFull"}},
        {full + empty, {"ProgressBarEmpty", "ProgressBarFull"}},
        {full + other + empty, {"ProgressBarEmpty", "ProgressBarFull", "Frame"}},
        {other + full, {"Frame", "ProgressBarFull"}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<LoadingScreen> screen = MakeScreen("", "<TImage>" + c.images + "</TImage>");
        std::vector<std::string> order;
        for (const auto& object : screen->GetObjects().GetObjects()) {
            // The name is what follows the last '/'. With no slash, rfind gives npos, npos + 1
            // wraps to 0, and the whole path is used.
            order.push_back(object->GetSettingsPath().substr(object->GetSettingsPath().rfind('/') + 1));
        }
        EXPECT_EQ(order, c.order) << c.images;
    }
}

// Building the indicator shows the loading screen as the active main screen and draws at once. A
// sub-progress covering 0.5 to 1 reporting 0.5 maps to 0.75, so the full bar is 75 wide. The clock
// moves 1 s first so the throttle does not hold back the draw.
TEST_F(LoadingScreenTest, TheIndicatorShowsTheCachedLoadingScreenAndPassesItsValues) {
    WriteFramework(Layout("", kBars));
    MakeContext();
    StartManager();
    {
        ProgressInfo progress = MakeLoadingScreenProgress(*manager, "Menu");
        LoadingScreen* screen = dynamic_cast<LoadingScreen*>(manager->GetCurrentMainScreen());
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsActive());
        EXPECT_FALSE(counter.steps.empty());
        ProgressInfo half = progress.CreateSubProgress("", 0.5f, 1.0f);
        clock.time += 1.0;
        half.SetProgress(0.5f);
        EXPECT_FLOAT_EQ(screen->GetProgress(), 0.75f);
        EXPECT_EQ(FullBarPart(*screen), (IntRect{0, 0, 75, 50}));
    }
    // The progress has left scope by now, yet the factory returns the same cached screen, which is
    // still the main screen.
    ScreenRefCounterPtr<Screen> again;
    ASSERT_TRUE(manager->GetStandardScreens().CreateLoadingScreen(again));
    EXPECT_EQ(again.Get(), manager->GetCurrentMainScreen());
}

// With no loading layout, no screen is made, reports draw nothing, and there is no main screen.
TEST_F(LoadingScreenTest, WithoutALoadingLayoutProgressIsIgnored) {
    MakeContext();
    StartManager();
    ProgressInfo progress = MakeLoadingScreenProgress(*manager, "Menu");
    progress.SetProgress(0.5f);
    progress.SetProgress(1.0f);
    EXPECT_TRUE(counter.steps.empty());
    EXPECT_EQ(manager->GetCurrentMainScreen(), nullptr);
}

// Sends the window's close request to its subscribed sinks, as a real close would.
void CloseWindow(GameContext& context) {
    Window* window = context.GetWindow().Get();
    window->Fire(&WindowEventSink::OnCloseRequest, window, true);
}

// The close after 0.2 makes the report of 0.4 throw, so only 0.2 is reached. The context stops,
// and the bar keeps its last drawn 20 of 100.
TEST_F(LoadingScreenTest, ClosingTheWindowDuringLoadingEndsTheLoadingStepWithTheQuitException) {
    WriteFramework(Layout("", kBars));
    MakeContext();
    StartManager();
    std::vector<float> reached;
    const auto load = [&] {
        ProgressInfo progress = MakeLoadingScreenProgress(*manager, "Menu");
        for (const float value : {0.2f, 0.4f, 0.6f}) {
            clock.time += 1.0;
            progress.SetProgress(value);
            reached.push_back(value);
            if (value == 0.2f) {
                CloseWindow(*context);
            }
        }
    };
    EXPECT_THROW(load(), impl::QuitException);
    EXPECT_EQ(reached, std::vector<float>{0.2f});
    EXPECT_FALSE(context->IsRunning());
    const auto* screen = dynamic_cast<LoadingScreen*>(manager->GetCurrentMainScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FullBarPart(*screen), (IntRect{0, 0, 20, 50}));
}

// Reports progress as it goes, as a loading step's clean-up may.
class FinishesOnDestruction {
public:
    // Keeps a reference, so the progress must outlive this object.
    explicit FinishesOnDestruction(ProgressInfo& progress) : progress_(progress) {}
    // This runs during stack unwinding after the quit exception is thrown.
    ~FinishesOnDestruction() { progress_.SetProgress(1.0f); }

private:
    ProgressInfo& progress_;
};

// The sub-progress report throws the quit, and the finisher then reports 1 during unwinding.
// Destructors are noexcept by default, so a second throw there would call std::terminate; the test
// passes only if that report stays quiet.
TEST_F(LoadingScreenTest, AReportWhileTheQuitUnwindsDoesNotThrowAgain) {
    WriteFramework(Layout("", kBars));
    MakeContext();
    StartManager();
    ProgressInfo progress = MakeLoadingScreenProgress(*manager, "Menu");
    const auto load = [&] {
        const FinishesOnDestruction finisher(progress);
        ProgressInfo step = progress.CreateSubProgress("", 0.0f, 0.5f);
        CloseWindow(*context);
        step.SetProgress(0.0f);
    };
    EXPECT_THROW(load(), impl::QuitException);
    // Once the unwinding is over, a report raises the quit again.
    EXPECT_THROW(progress.SetProgress(0.0f), impl::QuitException);
}

}  // namespace
}  // namespace kol
