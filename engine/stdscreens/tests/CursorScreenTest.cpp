/*
 * Tests the cursor layer, which makes itself the context's cursor manager. It picks a cursor from
 * the TCursor set, hides or shows the system cursor, draws click effects, and shows and logs the
 * frame rate. The fixture writes two cursor pictures and a box font. MakeLayer writes the
 * framework on every call but builds the context only on the first, so the layers in a test share
 * one context. Frame advances the renderer clocks, then calls Update and Render, which is the
 * order the layer sees in the loop.
 */
#include "engine/stdscreens/CursorScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"
#include "engine/ui/testing/TestArt.h"

namespace kol::impl {
namespace {

// Two cursors, with CursorStd first; the tests expect the first one in the set to be shown before
// any SetCursor call.
constexpr const char* kCursors =
    "<TCursor><CursorStd><Source>gfx/arrow</Source></CursorStd>"
    "<CursorHand><Source>gfx/hand</Source></CursorHand></TCursor>";

// An effect that counts how often it is drawn.
class CountedEffect : public FadingEffect {
public:
    // Always alive, so the layer never drops it for being finished, and each draw the layer makes
    // shows up as one more count.
    bool IsAlive() const override { return true; }
    void Update(float /*seconds*/) override {}
    void Draw() override { ++draws; }

    int draws = 0;
};

class CursorScreenTest : public testing::StdScreensFixture {
protected:
    CursorScreenTest() {
        testing::WriteDataPicture(environment.GetData(), "gfx/arrow",
                                  testing::MakeFilledPicture(16, 16, {255, 255, 255, 255}));
        testing::WriteDataPicture(environment.GetData(), "gfx/hand",
                                  testing::MakeFilledPicture(24, 24, {255, 200, 0, 255}));
        testing::WriteBoxFont(environment.GetData(), "FPS14", testing::PrintableAsciiCharacters(), 10, 10);
    }

    // The context is made only when none exists yet. The loop in test 206 and the second half of
    // test 263 build new layers against the context that already exists, and the framework written
    // here is still picked up.
    RefCounterPtr<CursorScreen> MakeLayer(const std::string& framework) {
        WriteFramework(framework);
        if (!context) {
            MakeContext();
        }
        return MakeRef<CursorScreen>(context);
    }
    testing::TestWindow& GetWindow() const { return *environment.GetWindow(); }
    // Puts the mouse at 100,100 with no buttons down. Test 236 shows that click effects are drawn
    // only after the mouse is inside.
    void MoveMouseInside() const { GetWindow().GetInput().GetMouse().UpdateButtons({}, 100, 100); }
    // One frame of the layer: the clocks move, then the layer updates and draws.
    static void Frame(CursorScreen& layer, float seconds) {
        layer.GetContext().GetRenderer()->AdvanceClocks(seconds);
        layer.Update();
        layer.Render();
    }
};

TEST_F(CursorScreenTest, WithoutCursorsEveryNameIsUnknownAndTheSystemCursorShows) {
    // An empty framework gives a layer with no cursor set at all.
    const RefCounterPtr<CursorScreen> layer = MakeLayer("");
    // Constructing the layer registers it with the context as its cursor manager.
    EXPECT_EQ(context->GetCursorManager(), layer.Get());
    // The system cursor is hidden first so the check after the frame shows that the layer turned
    // it back on.
    GetWindow().ShowSystemCursor(false);
    for (const char* name : {"CursorStd", "CursorAni", ""}) {
        // Every name is unknown here, the empty name included, so SetCursor returns false for
        // each.
        EXPECT_FALSE(layer->SetCursor(name, false)) << name;
    }
    Frame(*layer, 0.1f);
    EXPECT_TRUE(GetWindow().IsSystemCursorShown());
    EXPECT_FALSE(layer->IsCustomCursorShown());
    EXPECT_EQ(layer->GetCurrentCursor(), nullptr);
}

TEST_F(CursorScreenTest, TheFirstCursorOfTheSetIsShownAndAKnownNameReplacesIt) {
    const RefCounterPtr<CursorScreen> layer = MakeLayer(kCursors);
    // The mode is set on the context, not on the layer; the layer reads it during Update.
    context->SetCursorMode(CursorMode::On);
    Frame(*layer, 0.1f);
    ASSERT_NE(layer->GetCurrentCursor(), nullptr);
    EXPECT_EQ(layer->GetCurrentCursor()->GetId(), "CursorStd");
    EXPECT_FALSE(GetWindow().IsSystemCursorShown());
    EXPECT_TRUE(layer->IsCustomCursorShown());

    // An unknown name returns false and leaves CursorStd chosen.
    EXPECT_FALSE(layer->SetCursor("CursorAni", false));
    EXPECT_TRUE(layer->SetCursor("CursorHand", false));
    Frame(*layer, 0.1f);
    const TCursor* hand = layer->GetCurrentCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetId(), "CursorHand");
    // Asked for again every frame, the same cursor stays.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(layer->SetCursor("CursorHand", false));
        Frame(*layer, 0.1f);
        // The pointer is compared, not just the id, so asking again must keep the same cursor
        // object rather than a new one.
        EXPECT_EQ(layer->GetCurrentCursor(), hand);
    }
}

// Custom drawn means a current cursor is chosen. Mode Off or the system flag gives the system
// cursor instead. When the layer is hidden, a cursor stays chosen even under Off and the system
// cursor stays hidden, so nothing shows. The custom cursor counts as shown only when it is chosen
// and the layer is visible.
TEST_F(CursorScreenTest, TheModeTheVisibilityAndTheSystemFlagChooseWhatShows) {
    struct Case {
        const char* name;
        CursorMode mode;
        bool visible;
        bool systemFlag;
        bool drawn;
        bool systemShown;
    };
    const Case cases[] = {
        {"on", CursorMode::On, true, false, true, false},
        {"automatic", CursorMode::Auto, true, false, true, false},
        {"off", CursorMode::Off, true, false, false, true},
        {"system asked for", CursorMode::On, true, true, false, true},
        {"hidden", CursorMode::On, false, false, true, false},
        {"hidden and off", CursorMode::Off, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh layer for each case. The mode is still set on the shared context, so every case
        // sets it again.
        const RefCounterPtr<CursorScreen> layer = MakeLayer(kCursors);
        context->SetCursorMode(c.mode);
        layer->SetCursor("CursorStd", c.systemFlag);
        layer->SetCursorVisible(c.visible);
        Frame(*layer, 0.1f);
        EXPECT_EQ(layer->GetCurrentCursor() != nullptr, c.drawn);
        EXPECT_EQ(GetWindow().IsSystemCursorShown(), c.systemShown);
        EXPECT_EQ(layer->IsCustomCursorShown(), c.drawn && c.visible);
    }
}

// Draw counts, frame by frame: 0 while the mouse is outside, 1 once it is inside, still 1 with the
// system cursor asked for, and still 1 with the layer hidden. This also shows that each frame
// draws an effect at most once.
TEST_F(CursorScreenTest, ClickEffectsAreDrawnOnlyWithTheDrawnCursorInsideTheWindow) {
    const RefCounterPtr<CursorScreen> layer = MakeLayer(kCursors);
    const auto effect = MakeRef<CountedEffect>();
    layer->AddCursorEffect(effect);
    Frame(*layer, 0.1f);
    EXPECT_EQ(effect->draws, 0);
    MoveMouseInside();
    Frame(*layer, 0.1f);
    EXPECT_EQ(effect->draws, 1);
    layer->SetCursor("CursorStd", true);
    Frame(*layer, 0.1f);
    EXPECT_EQ(effect->draws, 1);
    layer->SetCursor("CursorStd", false);
    layer->SetCursorVisible(false);
    Frame(*layer, 0.1f);
    EXPECT_EQ(effect->draws, 1);
}

// The newer layer takes over as manager when it is built. Destroying the older one leaves the
// context pointing at the newer one, so a layer releases the context only while it is the current
// manager.
TEST_F(CursorScreenTest, TheLayerLetsGoOfTheContextWhenItGoes) {
    RefCounterPtr<CursorScreen> layer = MakeLayer("");
    const auto newer = MakeRef<CursorScreen>(context);
    EXPECT_EQ(context->GetCursorManager(), newer.Get());
    layer.Reset();
    EXPECT_EQ(context->GetCursorManager(), newer.Get());
}

// With the "debug" switch the frame rate is shown from the start at the top
// of the window, once the profiler has sampled a frame (every 30th).
TEST_F(CursorScreenTest, TheDebugSwitchShowsTheFrameRateAtTheTop) {
    // The debug switch is on only while the ScreenManager and its cursor layer are built, and off
    // again at 272. The frame rate text still exists afterwards, so it is decided when the layer
    // is constructed.
    InitializeRuntimeEnvironment(true, false);
    WriteFramework("");
    MakeContext();
    testing::FrameClock frameClock(clock);
    // Subscribes the frame clock to the renderer's events. It gets the manager's loop runner
    // below, once the manager exists.
    const EventSubscription frameSubscription(*context->GetRenderer(), &frameClock);
    const auto manager = MakeRef<ScreenManager>(context);
    frameClock.runner = manager->GetLoopRunner();
    InitializeRuntimeEnvironment(false, false);
    Text* rate = manager->GetCursorLayer()->GetFrameRateText();
    ASSERT_NE(rate, nullptr);
    // The frame rate text is drawn at half alpha.
    EXPECT_FLOAT_EQ(rate->GetAlpha(0), 0.5f);

    class FrameCounter : public ModalLoopExitCondition {
    public:
        explicit FrameCounter(int frames) : frames_(frames) {}
        // Returns false for the first frames_ calls and true on the next. With 20, the loop is
        // asked 21 times and exits on the 21st.
        bool ShouldExit() override { return asked_++ >= frames_; }

    private:
        int frames_;
        int asked_ = 0;
    };
    FrameCounter first(20);
    manager->GetLoopRunner()->RunUntil(first);
    // After about 20 frames no sample has been taken yet, since the profiler samples every 30th
    // frame, so the text is still empty.
    EXPECT_EQ(rate->GetText(), "");
    FrameCounter more(20);
    manager->GetLoopRunner()->RunUntil(more);
    // Frames of 0.05 s whose update takes no time on the fake clock.
    EXPECT_EQ(rate->GetText(), "20.0 0.0");
    // The text is anchored at the middle of the window's top edge: x = (left + right) / 2, y =
    // top.
    const FloatRect window = manager->GetCursorLayer()->GetWindowBounds();
    EXPECT_FLOAT_EQ(rate->GetPlacement().positions[0].x, (window.left + window.right) / 2);
    EXPECT_FLOAT_EQ(rate->GetPlacement().positions[0].y, window.top);
    // Releases the manager's screens before the test ends and the fixture tears down.
    manager->ReleaseScreens();

    // A layer built with the debug switch off has no frame rate text until ShowFrameRate is
    // called.
    const RefCounterPtr<CursorScreen> plain = MakeLayer("");
    EXPECT_EQ(plain->GetFrameRateText(), nullptr);
    plain->ShowFrameRate();
    EXPECT_NE(plain->GetFrameRateText(), nullptr);
}

TEST_F(CursorScreenTest, TheFrameRateIsLoggedEveryTenSecondsWhileTheDebugLogIsOn) {
    const RefCounterPtr<CursorScreen> layer = MakeLayer("");
    // A zero-length first frame before logging is switched on, so the ten-second count starts from
    // a known frame.
    Frame(*layer, 0.0f);
    DebugLog::GetInstance()->SetEnabled(true);
    const testing::CapturingLogBackend captured;
    // 45 frames of 0.5 s make 22.5 s. A rate is logged at once and after 10 and 20 s, which gives
    // 3.
    for (int step = 0; step < 45; ++step) {
        Frame(*layer, 0.5f);
    }
    // Counts only the messages that start with "FrameRate: ", so any other log lines do not change
    // the count.
    const auto countRates = [&captured] {
        const std::vector<testing::CapturingLogBackend::Entry> entries = captured.Entries();
        return std::count_if(entries.begin(), entries.end(),
                             [](const testing::CapturingLogBackend::Entry& entry) {
                                 return entry.message.starts_with("FrameRate: ");
                             });
    };
    // At once, then after 10 and 20 seconds.
    EXPECT_EQ(countRates(), 3);
    DebugLog::GetInstance()->SetEnabled(false);
    // One 20 s frame with the log off would pass another ten-second mark, but the count stays at
    // 3.
    Frame(*layer, 20.0f);
    EXPECT_EQ(countRates(), 3);
}

}  // namespace
}  // namespace kol::impl
