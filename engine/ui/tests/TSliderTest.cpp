/*
 * Tests for TSlider that drive a slider built from XML settings in the button test harness,
 * through direct SetValue calls and through synthetic mouse input, and check the value, the
 * thumb's bounds and state, and the events the slider reports. Each test builds its slider with
 * MakeSlider and only then sends input, and SliderJournal records what the slider reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TSlider.h"
#include "engine/ui/tests/ButtonTestSupport.h"

namespace kol {
namespace {

// Records every event the slider reports, in order, plus the value read at each change, so tests
// can check both the sequence and the values.
class SliderJournal : public TControlListEventSink {
public:
    void OnSliderValueChanged(TControl& control) override {
        // The cast assumes every change event comes from a TSlider.
        values.push_back(static_cast<TSlider&>(control).GetValue());
        events.emplace_back("Changed");
    }
    void OnSliderReleased(TControl& /*slider*/) override { events.emplace_back("Released"); }

    std::vector<float> values;
    std::vector<std::string> events;
};

// A track of 256 x 32 at (128, 128) and a thumb of 40 x 20: the thumb
// travels 216 pixels. The test window's pixels are 1.28 world units (800 x
// 600 over 1024 x 768), so window point (125, 112) is world point (160, 143.36).
class TSliderTest : public testing::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        WriteLooks("thumb", {"s", "m", "p"});
    }

    // Presenting, updating and drawing once happen before the subscription, so anything raised
    // while the slider is built never reaches the journal. Assigning the fixture's subscription
    // replaces the one from any earlier slider in the same test.
    RefCounterPtr<TSlider> MakeSlider(const std::string& keys = "") {
        auto slider = Make<TSlider>("TSlider", "Volume",
                                    "<Source>gfx/thumb</Source><Position>128,128</Position>" + keys);
        Renderer().Present();
        slider->Update(0.0f);
        slider->Draw();
        subscription = slider->SubscribeControlEvents(journal);
        return slider;
    }
    static const char* Track() { return "<Width>256</Width><Height>32</Height>"; }

    SliderJournal journal;
    EventSubscription subscription;
};

// Values are clamped into [0, 1], and an event fires only when the stored value differs from the
// old one, so 1.5 and then 1.0 fire once between them.
TEST_F(TSliderTest, SetValueClampsAndReportsOnlyChanges) {
    const RefCounterPtr<TSlider> slider = MakeSlider(Track());
    const struct {
        float given;
        float stored;
        bool fired;
    } cases[] = {{1.5f, 1.0f, true},  {1.0f, 1.0f, false},  {-0.2f, 0.0f, true},
                 {0.0f, 0.0f, false}, {0.25f, 0.25f, true}, {0.25f, 0.25f, false}};
    for (const auto& c : cases) {
        // Cleared per case, so each case checks only its own SetValue call.
        journal.events.clear();
        slider->SetValue(c.given);
        EXPECT_EQ(slider->GetValue(), c.stored) << c.given;
        EXPECT_EQ(!journal.events.empty(), c.fired) << c.given;
    }
}

// Expected centres for a 40 x 20 thumb on a track at (128, 128). Horizontal at 0.3 is 128 + 20 +
// 0.3 * 200 = 208. Vertical at 0.5 is 128 + 10 + 0.5 * 220 = 248, centred across at 128 + 120 =
// 248. The test's comparison is case-sensitive, so "Horizontal" gets the square track, and its
// expected centre (248, 138) is the vertical layout at value 0.
TEST_F(TSliderTest, TheThumbSitsAlongTheTrackByTheValue) {
    const struct {
        const char* orientation;
        float value;
        FloatPoint center;
    } cases[] = {
        {"horizontal", 0.0f, {148, 138}}, {"horizontal", 0.3f, {208, 138}}, {"horizontal", 1.0f, {348, 138}},
        {"vertical", 0.5f, {248, 248}},   {"Horizontal", 0.0f, {248, 138}},
    };
    for (const auto& c : cases) {
        // Tracks of 240 x 20 across, 240 x 240 along y: the thumb travels 200 or 220.
        const std::string size = std::string(c.orientation) == "horizontal"
                                     ? "<Width>240</Width><Height>20</Height>"
                                     : "<Width>240</Width><Height>240</Height>";
        const RefCounterPtr<TSlider> slider =
            MakeSlider(size + "<Orientation>" + c.orientation + "</Orientation>");
        slider->SetValue(c.value);
        // The update after SetValue lets the thumb move to the new value before its bounds are
        // read.
        slider->Update(0.0f);
        const FloatRect thumb = slider->GetThumb().GetBounds(true);
        EXPECT_FLOAT_EQ((thumb.left + thumb.right) / 2, c.center.x) << c.orientation << c.value;
        EXPECT_FLOAT_EQ((thumb.top + thumb.bottom) / 2, c.center.y) << c.orientation << c.value;
    }
}

TEST_F(TSliderTest, AClickOnTheTrackSetsTheValueThenReleases) {
    const RefCounterPtr<TSlider> slider = MakeSlider(Track());
    // Window x 250 is world x 320, which lies 192 pixels into the 256-pixel track, and 192 / 256
    // is the expected 0.75.
    EnterAt(250, 112);
    Mouse().SendButtonDown(0);
    Mouse().SendButtonUp(0);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"Changed", "Released"}));
}

TEST_F(TSliderTest, DraggingTheThumbMovesTheValueUntilTheEndsAndAnyReleaseEndsIt) {
    const RefCounterPtr<TSlider> slider = MakeSlider(Track());
    // World point (160, 143.36) falls on the thumb at value 0, so this press grabs the thumb
    // instead of the track.
    EnterAt(125, 112);
    Mouse().SendButtonDown(0);
    EXPECT_EQ(slider->GetThumb().GetState(), kButtonStatePressed);
    EXPECT_TRUE(journal.events.empty());
    // The drag counts only the move along the track: 50 window pixels is 64 world pixels out of
    // 216. The y of 400 lies far off the track and still drags.
    Mouse().Move(175, 400);
    EXPECT_FLOAT_EQ(slider->GetValue(), 64.0f / 216.0f);
    // Both moves land past the track's end, so the value clamps to 1.0. The second move changes
    // nothing and adds no second entry to the journal.
    Mouse().Move(700, 112);
    Mouse().Move(750, 112);
    EXPECT_EQ(journal.values, (std::vector<float>{64.0f / 216.0f, 1.0f}));
    Mouse().SendButtonUp(0);
    EXPECT_EQ(journal.events.back(), "Released");
    EXPECT_EQ(slider->GetThumb().GetState(), kButtonStateNormal);
}

// Each case tries a track click and a thumb drag. Neither the right button nor a grayed thumb
// changes the value, raises an event or presses the thumb.
TEST_F(TSliderTest, TheRightButtonAndAGrayedSliderDoNothing) {
    const struct {
        int button;
        bool grayed;
    } cases[] = {{2, false}, {0, true}};
    for (const auto& c : cases) {
        const RefCounterPtr<TSlider> slider = MakeSlider(Track());
        if (c.grayed) {
            slider->GetThumb().SetState(kButtonStateGrayed);
        }
        journal.events.clear();
        EnterAt(250, 112);
        Mouse().SendButtonDown(c.button);
        Mouse().SendButtonUp(c.button);
        Mouse().Move(125, 112);
        Mouse().SendButtonDown(c.button);
        Mouse().Move(250, 112);
        Mouse().SendButtonUp(c.button);
        EXPECT_EQ(slider->GetValue(), 0.0f) << c.button;
        EXPECT_TRUE(journal.events.empty()) << c.button;
        EXPECT_EQ(slider->GetThumb().GetState(), c.grayed ? kButtonStateGrayed : kButtonStateNormal);
        // Leaving ends this case's pointer, so the next case's EnterAt starts fresh.
        Mouse().Leave();
    }
}

// Track and thumb are both 40 x 20, so the thumb has no room to travel and dragging leaves the
// value at 0.5.
TEST_F(TSliderTest, ATrackNoLongerThanTheThumbKeepsTheValueWhileDragged) {
    const RefCounterPtr<TSlider> slider = MakeSlider("<Width>40</Width><Height>20</Height>");
    slider->SetValue(0.5f);
    EnterAt(125, 112);
    Mouse().SendButtonDown(0);
    Mouse().Move(150, 112);
    EXPECT_EQ(slider->GetValue(), 0.5f);
    Mouse().SendButtonUp(0);
}

}  // namespace
}  // namespace kol
