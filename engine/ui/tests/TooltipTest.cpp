/*
 * Tests for a tooltip that is built from a settings node and for the controller that drives it,
 * run over the test bed and its recording renderer. The fixture writes a 10-pixel box font, filled
 * pictures for the frame parts and three tooltip nodes, then makes the screen active. Each Tooltip
 * sizes its body and strips to its header and text and places its panel from a binding point
 * relative to a target or the mouse. It keeps the panel on the screen, waits out a delay and fades
 * in. A TooltipSentry lets only one tooltip be current at a time. The TooltipController asks a
 * listener for texts once the mouse has rested long enough.
 */
#include "engine/ui/Tooltip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources/GraphicsSet.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TooltipController.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

// The children of a tooltip: the texts in the font "Box" (10 pixels a
// character and a line), "Text" at (5, 14) and "Header" at (5, 0), over a
// body, a right strip 6 wide, a bottom strip 6 high and a corner.
std::string TooltipChildren(bool withHeader) {
    // With withHeader false there is no Header child at all, which is what the "NoHeader" node
    // relies on.
    return std::string(
               "<TImage><Body><Source>gfx/body</Source></Body><Right><Source>gfx/right</Source></Right>"
               "<Bottom><Source>gfx/bottom</Source></Bottom><Corner><Source>gfx/corner</Source></Corner>"
               "</TImage><TText>") +
           (withHeader ? "<Header><Source>Box</Source><Position>5,0</Position></Header>" : "") +
           "<Text><Source>Box</Source><Position>5,14</Position></Text></TText>";
}

class TooltipTest : public testing::UiObjectTest {
protected:
    TooltipTest() {
        WriteBoxFontAndTexts();
        // The pictures are larger than any tooltip made here, so the largest source rectangle used
        // in these tests, 90 x 24, stays inside the body picture; the right and bottom strips are
        // 6 pixels thick, matching the 6-pixel margins in the size checks.
        testing::WriteDataPicture(Data(), "gfx/body",
                                  testing::MakeFilledPicture(200, 100, {255, 255, 255, 255}));
        testing::WriteDataPicture(Data(), "gfx/right", testing::MakeFilledPicture(6, 100, {0, 0, 0, 255}));
        testing::WriteDataPicture(Data(), "gfx/bottom", testing::MakeFilledPicture(200, 6, {0, 0, 0, 255}));
        testing::WriteDataPicture(Data(), "gfx/corner", testing::MakeFilledPicture(6, 6, {0, 0, 0, 255}));
        // The nodes must exist before any Tooltip is built; tests that need other keys rewrite
        // them with WriteTooltips before they make their tooltip.
        WriteTooltips("<BindingPos>0,1</BindingPos>");
        bed.GetScreen().SetActive(true);
        // The first advance after the activation is swallowed.
        Renderer().AdvanceClocks(0.0f);
    }

    // "project/Tooltips/Basic" with the keys, "project/Tooltips/NoHeader"
    // without a header line and "project/Tooltips/NoCorner" without a corner.
    void WriteTooltips(const std::string& keys) const {
        // "NoCorner" has no TImage at all and ignores the keys, which gives the incomplete
        // description used to check that no panel is made.
        bed.WriteProjectSettings("<Tooltips><Basic>" + keys + TooltipChildren(true) + "</Basic><NoHeader>" +
                                 keys + TooltipChildren(false) +
                                 "</NoHeader><NoCorner><TText><Text><Source>Box</Source>"
                                 "</Text></TText></NoCorner></Tooltips>");
    }

    // The screen's clock advances and the screen updates.
    void Step(float seconds) const {
        // The clocks advance before the update, so that Update sees the elapsed seconds.
        Renderer().AdvanceClocks(seconds);
        bed.GetScreen().Update();
    }

    // Looks the id up among the children of the tooltip's panel, and puts the id in the failure
    // message.
    static const TText& FindText(const Tooltip& tooltip, const std::string& id) {
        RefCounterPtr<TText> text;
        EXPECT_TRUE(tooltip.GetPanel()->GetChildList().FindObject(id, text)) << id;
        return *text;
    }
    static SpriteBase& FindSprite(const Tooltip& tooltip, const std::string& id) {
        RefCounterPtr<TImage> image;
        EXPECT_TRUE(tooltip.GetPanel()->GetChildList().FindObject(id, image)) << id;
        return *image->GetSprite();
    }
    // The panel graphic's first position is its top-left corner, which the placement checks
    // compare against.
    static FloatPoint GetPanelPosition(const Tooltip& tooltip) {
        return tooltip.GetPanel()->GetPanelGraphic().GetPlacement().positions[0];
    }

    // How many device draws the tooltip's drawing makes.
    size_t CountDraws(Tooltip& tooltip) const {
        Renderer().draws.clear();
        tooltip.Draw();
        Renderer().EndFrame();
        return Renderer().draws.size();
    }
};

// "Hello" is 50 x 10 at (5, 14): the text area is 50 + 2 x 5 wide and
// 10 + 14 high; the header "Headline" needs 80 + 5 + 5. With the strips the
// tooltip is 96 x 30.
TEST_F(TooltipTest, TheTooltipSizesItselfToItsTextsAndFitsItsParts) {
    Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
    ASSERT_NE(tooltip.GetPanel(), nullptr);
    tooltip.SetTargetPosition({100.0f, 200.0f});
    tooltip.Show("Hello", "Headline");
    Step(0.0f);

    // BindingPos 0,1 puts the bottom-left corner on the target.
    EXPECT_EQ(GetPanelPosition(tooltip), (FloatPoint{100.0f, 170.0f}));
    // The body is as wide as the wider line, max(60, 90) = 90, and 24 high; the strips add 6 to
    // each, which gives 96 x 30.
    EXPECT_EQ(FindSprite(tooltip, "Body").GetSourceRect(), (IntRect{0, 0, 90, 24}));
    EXPECT_EQ(FindSprite(tooltip, "Right").GetSourceRect(), (IntRect{0, 0, 6, 24}));
    EXPECT_EQ(FindSprite(tooltip, "Bottom").GetSourceRect(), (IntRect{0, 0, 90, 6}));
    EXPECT_EQ(FindSprite(tooltip, "Right").GetPlacement().translations[0], (FloatPoint{90.0f, 0.0f}));
    EXPECT_EQ(FindSprite(tooltip, "Bottom").GetPlacement().translations[0], (FloatPoint{0.0f, 24.0f}));
    EXPECT_EQ(FindSprite(tooltip, "Corner").GetPlacement().translations[0], (FloatPoint{90.0f, 24.0f}));
    // The parts sit at the panel's corner.
    EXPECT_FLOAT_EQ(FindSprite(tooltip, "Corner").GetBounds(true).left, 190.0f);
    EXPECT_FLOAT_EQ(FindSprite(tooltip, "Corner").GetBounds(true).top, 194.0f);

    // Without a header the header line shows the text: 50 + 5 + 5 wide, and
    // as high as the empty text's offset.
    tooltip.Show("Hello", "");
    Step(0.0f);
    EXPECT_EQ(FindSprite(tooltip, "Body").GetSourceRect(), (IntRect{0, 0, 60, 14}));
}

// With BindingPos 0,1 the unclamped corner is the target minus (0, 30). For (1000, 760) the right
// edge forces x to 1024 - 96 = 928, while y = 730 already fits. For (-20, 10) both axes clamp to
// 0. In the 50 x 20 screen the right and bottom edges win, giving 50 - 96 = -46 and 20 - 30 = -10.
TEST_F(TooltipTest, TheTooltipStaysOnTheScreenUnlessToldOtherwise) {
    const struct {
        FloatRect screen;
        FloatPoint target;
        bool noClamp;
        FloatPoint position;
    } cases[] = {
        {{0.0f, 0.0f, 1024.0f, 768.0f}, {100.0f, 200.0f}, false, {100.0f, 170.0f}},
        {{0.0f, 0.0f, 1024.0f, 768.0f}, {1000.0f, 760.0f}, false, {928.0f, 730.0f}},
        {{0.0f, 0.0f, 1024.0f, 768.0f}, {1000.0f, 760.0f}, true, {1000.0f, 730.0f}},
        {{0.0f, 0.0f, 1024.0f, 768.0f}, {-20.0f, 10.0f}, false, {0.0f, 0.0f}},
        // Larger than the screen: it ends on the right and bottom edges.
        {{0.0f, 0.0f, 50.0f, 20.0f}, {10.0f, 40.0f}, false, {-46.0f, -10.0f}},
    };
    for (const auto& c : cases) {
        // The bounds are set before the tooltip is made and shown, so each case is placed against
        // its own screen.
        bed.GetScreen().bounds = c.screen;
        Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
        tooltip.SetTargetPosition(c.target);
        tooltip.SetNoClamp(c.noClamp);
        tooltip.Show("Hello", "Headline");
        Step(0.0f);
        EXPECT_EQ(GetPanelPosition(tooltip), c.position) << c.target.x << "," << c.target.y;
    }
}

// The test window is 800 x 600 pixels over a world of 1024 x 768.
TEST_F(TooltipTest, WithoutATargetTheTooltipFollowsTheMouse) {
    Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
    bed.GetContext().GetWindow()->GetInput().SetMousePosition(100, 50);
    tooltip.Show("Hello", "Headline");
    Step(0.0f);
    // The mouse at window pixel (100, 50) is world point (128, 64) at 1.28 units a pixel; the
    // 30-high tooltip's bottom-left sits there, so its top is 34.
    EXPECT_EQ(GetPanelPosition(tooltip), (FloatPoint{128.0f, 34.0f}));
}

TEST_F(TooltipTest, TheTooltipWaitsForTheDelayThenFadesIn) {
    WriteTooltips("<Properties><ShowDelay>0.5</ShowDelay><FadeInTime>0.25</FadeInTime></Properties>");
    Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
    tooltip.Show("Hello", "");
    const CapableGraphic& graphic = tooltip.GetPanel()->GetPanelGraphic();
    // Three steps make 0.375 seconds, still inside the 0.5 delay, so the panel draws nothing and
    // its alpha is 0.
    for (int step = 1; step <= 3; ++step) {
        Step(0.125f);
        EXPECT_EQ(CountDraws(tooltip), 0u) << step;
        EXPECT_FLOAT_EQ(graphic.GetAlpha(0), 0.0f) << step;
    }
    Step(0.125f);
    EXPECT_FLOAT_EQ(graphic.GetAlpha(0), 0.5f);
    EXPECT_GT(CountDraws(tooltip), 0u);
    Step(0.125f);
    EXPECT_FLOAT_EQ(graphic.GetAlpha(0), 1.0f);
    // The fade is full after one more step, and a further step keeps the alpha at 1.0.
    Step(0.125f);
    EXPECT_FLOAT_EQ(graphic.GetAlpha(0), 1.0f);

    // The same texts again do not start over; a new binding point does.
    tooltip.Show("Hello", "");
    EXPECT_LE(tooltip.GetDelayLeft(), 0.0f);
    // This node has no BindingPos key; setting {0, 0} leaves the delay spent, while {1, 0}
    // restarts it at the full 0.5 and puts the alpha back to 0.
    tooltip.SetBindingPos({0.0f, 0.0f});
    EXPECT_LE(tooltip.GetDelayLeft(), 0.0f);
    tooltip.SetBindingPos({1.0f, 0.0f});
    EXPECT_FLOAT_EQ(tooltip.GetDelayLeft(), 0.5f);
    EXPECT_FLOAT_EQ(graphic.GetAlpha(0), 0.0f);
}

TEST_F(TooltipTest, WithoutAHeaderTheHeaderLineShowsTheText) {
    Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
    tooltip.Show("Hello", "");
    EXPECT_EQ(FindText(tooltip, "Header").GetTextGraphic().GetText(), "Hello");
    EXPECT_EQ(FindText(tooltip, "Text").GetTextGraphic().GetText(), "");
    tooltip.Show("Hello", "Title");
    EXPECT_EQ(FindText(tooltip, "Header").GetTextGraphic().GetText(), "Title");
    EXPECT_EQ(FindText(tooltip, "Text").GetTextGraphic().GetText(), "Hello");

    Tooltip plain(bed.GetScreen(), "project/Tooltips/NoHeader");
    // The first tooltip is hidden before the second shows, because the sentry refuses a second
    // tooltip while one is current.
    tooltip.Hide();
    plain.Show("Hello", "Title");
    EXPECT_EQ(FindText(plain, "Text").GetTextGraphic().GetText(), "Hello");
}

TEST_F(TooltipTest, OneTooltipIsShownAtATime) {
    Tooltip first(bed.GetScreen(), "project/Tooltips/Basic");
    Tooltip second(bed.GetScreen(), "project/Tooltips/Basic");
    first.Show("One", "");
    second.Show("Two", "");
    // The second Show is refused: the sentry keeps the first, and the second panel stays disabled.
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), &first);
    EXPECT_TRUE(first.GetPanel()->IsEnabled());
    EXPECT_FALSE(second.GetPanel()->IsEnabled());

    first.Hide();
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), nullptr);
    EXPECT_FALSE(first.GetPanel()->IsEnabled());
    second.Show("Two", "");
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), &second);
    {
        // Destroying the current tooltip at the end of this scope clears the sentry, as the check
        // after the block shows.
        Tooltip third(bed.GetScreen(), "project/Tooltips/Basic");
        second.Hide();
        third.Show("Three", "");
        EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), &third);
    }
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), nullptr);
}

TEST_F(TooltipTest, EmptyTextsAndADeactivatedScreenHideTheTooltip) {
    Tooltip tooltip(bed.GetScreen(), "project/Tooltips/Basic");
    tooltip.Show("Hello", "");
    tooltip.Show("", "");
    EXPECT_FALSE(tooltip.GetPanel()->IsEnabled());
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), nullptr);

    tooltip.Show("Hello", "");
    RefCounterPtr<TText> header;
    ASSERT_TRUE(tooltip.GetPanel()->GetChildList().FindObject("Header", header));
    // Emptying the header directly, not through Show, is picked up by the next update, which
    // disables the panel.
    header->ShowText("");
    Step(0.0f);
    EXPECT_FALSE(tooltip.GetPanel()->IsEnabled());

    tooltip.Hide();
    tooltip.Show("Again", "");
    EXPECT_TRUE(tooltip.GetPanel()->IsEnabled());
    // Deactivating the screen disables the panel at once, without a step.
    bed.GetScreen().SetActive(false);
    EXPECT_FALSE(tooltip.GetPanel()->IsEnabled());
    EXPECT_EQ(CountDraws(tooltip), 0u);
}

TEST_F(TooltipTest, AMissingOrIncompleteDescriptionGivesATooltipThatNeverShows) {
    // "None" has no node and "NoCorner" lacks the image parts; in both cases there is no panel,
    // and Show, SetBindingPos, Step and Draw do nothing visible and leave the sentry empty.
    for (const char* path : {"project/Tooltips/None", "project/Tooltips/NoCorner"}) {
        Tooltip tooltip(bed.GetScreen(), path);
        EXPECT_EQ(tooltip.GetPanel(), nullptr) << path;
        tooltip.Show("Hello", "");
        tooltip.SetBindingPos({1.0f, 1.0f});
        Step(1.0f);
        EXPECT_EQ(CountDraws(tooltip), 0u) << path;
        EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), nullptr) << path;
    }
}

// Answers a fixed text where it is asked to, and counts the questions.
class FixedListener : public TooltipControllerListener {
public:
    // The answers flag controls whether the controller asks for the text at all; textRequests and
    // asked record how often it asked and at which world point.
    bool HasTooltipAt(const FloatPoint& /*world*/) override { return answers; }
    void GetTooltipText(const FloatPoint& world, std::string& text, std::string& header) override {
        ++textRequests;
        asked = world;
        text = "Hello";
        header = "Title";
    }

    bool answers = true;
    int textRequests = 0;
    FloatPoint asked;
};

class TooltipControllerTest : public TooltipTest {
protected:
    TooltipControllerTest() {
        // Once the mouse has rested for 1 second within 4 pixels, the controller asks the
        // listener; the mouse starts at window pixel (100, 50).
        WriteTooltips(
            "<Properties><MinHooverTime>1.0</MinHooverTime><HooverAccuracy>4</HooverAccuracy></Properties>");
        MoveMouse(100, 50);
    }

    void MoveMouse(int x, int y) const { bed.GetContext().GetWindow()->GetInput().SetMousePosition(x, y); }
    // A frame of the screen's time and the controller's update.
    void Frame(TooltipController& controller, float seconds) const {
        Renderer().AdvanceClocks(seconds);
        controller.Update();
    }
    static bool IsShown(const TooltipController& controller) {
        // Shown means that a tooltip is current in the sentry and that this controller's panel is
        // enabled.
        return TooltipSentry::GetInstance()->GetCurrent() != nullptr &&
               const_cast<TooltipController&>(controller).GetTooltip().GetPanel()->IsEnabled();
    }

    FixedListener listener;
};

TEST_F(TooltipControllerTest, TheMouseMustRestWithinTheAccuracyForTheMinimumTime) {
    const auto controller = MakeRef<TooltipController>("project/Tooltips/Basic", bed.GetScreen(), &listener);
    // Three frames make 0.75 seconds. The drifts to (104, 50) and (103, 52) stay within 4 pixels
    // of (100, 50), so the time keeps adding up: 0.875, then 0.9375, and 1.0 reaches the minimum.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(*controller, 0.25f);
    }
    // A drift of up to 4 pixels from the resting point still counts.
    MoveMouse(104, 50);
    Frame(*controller, 0.125f);
    MoveMouse(103, 52);
    Frame(*controller, 0.0625f);
    EXPECT_EQ(listener.textRequests, 0);
    EXPECT_FALSE(IsShown(*controller));
    Frame(*controller, 0.0625f);
    EXPECT_EQ(listener.textRequests, 1);
    EXPECT_TRUE(IsShown(*controller));
    // Asked at the mouse's world point: a window pixel is 1.28 world units.
    EXPECT_FLOAT_EQ(listener.asked.x, 103.0f * 1024.0f / 800.0f);
    EXPECT_FLOAT_EQ(listener.asked.y, 52.0f * 768.0f / 600.0f);
    EXPECT_EQ(FindText(controller->GetTooltip(), "Header").GetTextGraphic().GetText(), "Title");
    // Asked once per rest.
    Frame(*controller, 1.0f);
    EXPECT_EQ(listener.textRequests, 1);

    // Five pixels from the resting point: the tooltip goes and the rest starts again.
    MoveMouse(105, 50);
    // The frame that sees the 5-pixel move starts the rest again at zero, so three further
    // quarters make only 0.75 seconds and the fourth asks again.
    Frame(*controller, 0.25f);
    EXPECT_FALSE(IsShown(*controller));
    for (int frame = 0; frame < 3; ++frame) {
        Frame(*controller, 0.25f);
    }
    EXPECT_EQ(listener.textRequests, 1);
    Frame(*controller, 0.25f);
    EXPECT_EQ(listener.textRequests, 2);
}

TEST_F(TooltipControllerTest, NothingWithoutAnAnswerAnActiveScreenOrAListener) {
    const auto controller = MakeRef<TooltipController>("project/Tooltips/Basic", bed.GetScreen(), &listener);
    listener.answers = false;
    // A listener that answers false for every point is never asked for text, and neither is one on
    // an inactive screen.
    Frame(*controller, 2.0f);
    EXPECT_EQ(listener.textRequests, 0);
    listener.answers = true;
    bed.GetScreen().SetActive(false);
    Frame(*controller, 2.0f);
    EXPECT_EQ(listener.textRequests, 0);

    // Without a listener the controller never makes a tooltip current.
    const auto deaf = MakeRef<TooltipController>("project/Tooltips/Basic", bed.GetScreen(), nullptr);
    bed.GetScreen().SetActive(true);
    Frame(*deaf, 2.0f);
    EXPECT_EQ(TooltipSentry::GetInstance()->GetCurrent(), nullptr);
}

TEST_F(TooltipControllerTest, TheAccuracyIsScaledByTheGraphicsSet) {
    GraphicsSet set;
    set.scale = 2.0f;
    testing::SetCurrentGraphicsSet(set);
    const auto controller = MakeRef<TooltipController>("project/Tooltips/Basic", bed.GetScreen(), &listener);
    // A scale of 2 makes the accuracy 8 pixels, so a move of 7 from (100, 50) still counts as
    // resting, and two half seconds reach the minimum.
    MoveMouse(107, 50);
    Frame(*controller, 0.5f);
    Frame(*controller, 0.5f);
    EXPECT_EQ(listener.textRequests, 1);
}

}  // namespace
}  // namespace kol
