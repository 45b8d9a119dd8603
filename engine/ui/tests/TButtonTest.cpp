/*
 * Exercises TButton through the window's mouse: the look it shows while pressed or hovered, the
 * events and log lines each mouse button yields, hit testing against alpha, long-press repeats,
 * and a caption and hyperlink underline that follow its state. ButtonJournal records every button
 * event as text, so a test can compare the whole ordered sequence at once. Each case builds a
 * fresh button with MakeButton, which subscribes the journal to it, and ends by leaving so the
 * next case starts with the cursor outside.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TControlList.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/tests/ButtonTestSupport.h"

namespace kol {
namespace {

// Every button event, in order, as text.
class ButtonJournal : public TControlListEventSink {
public:
    // The state arrives as a number and is written as State plus that number, so the expected
    // sequences below spell states by value.
    void OnButtonStateChanged(TControl& /*button*/, int state) override {
        events.push_back("State" + std::to_string(state));
    }
    void OnButtonClick(TControl& /*button*/) override { events.emplace_back("Click"); }
    void OnButtonRightClick(TControl& /*button*/) override { events.emplace_back("RightClick"); }
    void OnButtonMouseClick(TControl& /*button*/, int mouseButton) override {
        events.push_back("MouseClick" + std::to_string(mouseButton));
    }
    void OnButtonLongPress(TControl& /*button*/) override { events.emplace_back("LongPress"); }

    std::vector<std::string> events;
};

class TButtonTest : public testing::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Writes the gfx/button images for the s, m, p and g suffixes that MakeButton's Source
        // names; WriteBoxFontAndTexts supplies the Box source that captions use.
        WriteLooks("button", {"s", "m", "p", "g"});
        WriteBoxFontAndTexts();
    }

    // A 40 x 20 button at (0, 0), drawn once so that hits find it, with the
    // journal listening.
    RefCounterPtr<TButton> MakeButton(const std::string& keys = "") {
        auto button = Make<TButton>("TButton", "Play", "<Source>gfx/button</Source>" + keys);
        // A claim wins with the depth of a drawn frame.
        Renderer().Present();
        button->Draw();
        subscription = button->SubscribeControlEvents(journal);
        return button;
    }

    ButtonJournal journal;
    EventSubscription subscription;
};

TEST_F(TButtonTest, APressedLeftButtonDraggedInShowsPressedAndTheRightButtonNever) {
    const struct {
        int button;
        int stateOver;
    } cases[] = {{0, kButtonStatePressed}, {2, kButtonStateMouseOver}, {1, kButtonStateMouseOver}};
    // Each mouse button is pressed outside at 200,200 and then dragged in. Only the left one (0)
    // shows the pressed look, while the middle (1) and right (2) ones show mouse-over as if no
    // button were down. Dragging out to 100,10 goes back to normal.
    for (const auto& c : cases) {
        const RefCounterPtr<TButton> button = MakeButton();
        EnterAt(200, 200);
        Mouse().SendButtonDown(c.button);
        EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStateNormal) << c.button;
        Mouse().Move(10, 10);
        EXPECT_EQ(button->GetCore().GetAnimation().GetState(), c.stateOver) << c.button;
        Mouse().Move(100, 10);
        EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStateNormal) << c.button;
        Mouse().SendButtonUp(c.button);
        Mouse().Leave();
    }
}

TEST_F(TButtonTest, ClicksReportTheirButtonAndGrayedButtonsOnlyTheMouseClick) {
    const struct {
        const char* keys;
        int button;
        std::vector<std::string> events;
    } cases[] = {
        {"", 0, {"State3", "MouseClick0", "Click", "State1"}},
        {"", 2, {"State1", "MouseClick2", "RightClick"}},
        {"", 1, {"State1", "MouseClick1"}},
        {"<Grayed>true</Grayed>", 0, {"MouseClick0"}},
        {"<Grayed>true</Grayed>", 2, {"MouseClick2"}},
        {"<Enabled>false</Enabled>", 0, {}},
    };
    // A left click yields a state change, the generic MouseClick with its button, the typed Click
    // and a second state change, in that order. Right and middle clicks skip the first state
    // change, and only the right one adds RightClick. A grayed button reports only MouseClick, and
    // a disabled one reports nothing.
    for (const auto& c : cases) {
        const RefCounterPtr<TButton> button = MakeButton(c.keys);
        journal.events.clear();
        EnterAt(10, 10);
        Mouse().SendButtonDown(c.button);
        Mouse().SendButtonUp(c.button);
        EXPECT_EQ(journal.events, c.events) << c.keys << " button " << c.button;
        Mouse().Leave();
    }
}

TEST_F(TButtonTest, AClickIsLoggedWithItsButtonTheGrayingAndThePath) {
    const struct {
        const char* keys;
        int button;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 0, {"TButton click. Mouse: Left. Id: project/Screens/Test/TButton/Play"}},
        {"<Grayed>true</Grayed>",
         0,
         {"TButton click. Mouse: Left. Grayed. Id: project/Screens/Test/TButton/Play"}},
        {"", 1, {"TButton click. Mouse: Middle. Id: project/Screens/Test/TButton/Play"}},
        {"<Enabled>false</Enabled>", 2, {}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TButton> button = MakeButton(c.keys);
        testing::CapturingLogBackend log;
        EnterAt(10, 10);
        Mouse().SendButtonDown(c.button);
        Mouse().SendButtonUp(c.button);
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries()) {
            // Only info lines on the engine channel count, so other log traffic does not disturb
            // the comparison; button 0 is named Left, 1 Middle, and a grayed button adds Grayed.
            if (entry.channel == kEngineLogChannel && entry.severity == LogSeverityInfo) {
                lines.push_back(entry.message);
            }
        }
        EXPECT_EQ(lines, c.lines) << c.keys;
        Mouse().Leave();
    }
}

TEST_F(TButtonTest, ANearlyTransparentButtonTakesNoHit) {
    const struct {
        const char* alpha;
        bool hit;
    } cases[] = {{"0.04", false}, {"0.05", true}, {"1", true}};
    for (const auto& c : cases) {
        const RefCounterPtr<TButton> button = MakeButton(std::string("<Alpha>") + c.alpha + "</Alpha>");
        // An alpha of 0.04 makes the button miss and 0.05 lets it hit; x = 40 misses at any alpha
        // because the 40 wide button covers 0 to 39.
        EXPECT_EQ(button->GetCore().HitTest(10, 10), c.hit) << c.alpha;
        EXPECT_FALSE(button->GetCore().HitTest(40, 10)) << c.alpha;
        journal.events.clear();
        EnterAt(10, 10);
        Mouse().SendButtonDown(0);
        Mouse().SendButtonUp(0);
        // Any journal event at all counts as the click having reached the button.
        EXPECT_EQ(!journal.events.empty(), c.hit) << c.alpha;
        Mouse().Leave();
    }
}

TEST_F(TButtonTest, HoldingRepeatsTheLongPressEveryLongPressTime) {
    const struct {
        const char* framework;
        const char* keys;
        int presses;
    } cases[] = {
        {"", "", 3},
        {"<TButton><LongPress>0.7</LongPress></TButton>", "", 2},
        {"", "<Depressed>true</Depressed>", 0},
    };
    for (const auto& c : cases) {
        // Every case rewrites the framework settings, so the 0.7 LongPress of the second case does
        // not carry into the third, whose empty string writes them back empty.
        bed.GetEnvironment().GetData().WriteFrameworkSettings(c.framework);
        bed.WriteProjectSettings("");
        const RefCounterPtr<TButton> button = MakeButton(c.keys);
        // The third argument keeps the left button held inside the button, and the SendButtonUp(0)
        // at the end of the case releases it.
        EnterAt(10, 10, true);
        journal.events.clear();
        // 160 updates of 0.01 s hold for 1.6 s. With LongPress 0.7 the repeats fall at 0.7 and
        // 1.4, which makes two presses, and a Depressed button fires none.
        for (int frame = 0; frame < 160; ++frame) {
            button->Update(0.01f);
        }
        int presses = 0;
        for (const std::string& event : journal.events) {
            presses += event == "LongPress" ? 1 : 0;
        }
        EXPECT_EQ(presses, c.presses) << c.framework << c.keys;
        Mouse().SendButtonUp(0);
        Mouse().Leave();
    }
}

TEST_F(TButtonTest, LeavingOrDeactivatingReturnsToTheRestingState) {
    const RefCounterPtr<TButton> button = MakeButton();
    EnterAt(200, 200);
    Mouse().Move(10, 10);
    EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStateMouseOver);
    Mouse().Leave();
    EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStateNormal);
    EnterAt(200, 200);
    Mouse().Move(10, 10);
    // Deactivating the screen while hovered drops the button back to normal without any mouse
    // leave.
    bed.GetScreen().SetActive(false);
    EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStateNormal);
    // A depressed button shows pressed once its state is recomputed, even though the screen is
    // inactive.
    button->GetCore().SetDepressed(true);
    button->GetCore().UpdateStateAtCursor();
    EXPECT_EQ(button->GetCore().GetAnimation().GetState(), kButtonStatePressed);
}

TEST_F(TButtonTest, TheControlTypesLoadThroughTheRegistryAndReportThroughTheList) {
    WriteLooks("box_true", {"s"});
    WriteLooks("box_false", {"s"});
    // Each of the four control types is created from its own tag. The checkbox and slider sit at y
    // 100 and 200, so the click at 10,10 reaches only the button.
    const RefCounterPtr<TObjectList> list = Load(
        "<TButton><Play><Source>gfx/button</Source></Play></TButton>"
        "<TCheckBox><Sound><Source>gfx/box</Source><Position>0,100</Position></Sound></TCheckBox>"
        "<TSlider><Volume><Source>gfx/button</Source><Position>0,200</Position><Width>100</Width>"
        "<Height>20</Height></Volume></TSlider>"
        "<TEdit><Name><Source>Box</Source></Name></TEdit>");
    EXPECT_TRUE(Find<TButton>(*list, "Play"));
    EXPECT_TRUE(Find<TCheckBox>(*list, "Sound"));
    EXPECT_TRUE(Find<TSlider>(*list, "Volume"));
    EXPECT_TRUE(Find<TEdit>(*list, "Name"));
    // The list's control events carry the button's events in the same order the button reports
    // them directly.
    const EventSubscription listSubscription(list->GetControlList().GetControlEvents(),
                                             static_cast<TControlListEventSink*>(&journal));
    Renderer().Present();
    list->Draw();
    EnterAt(10, 10);
    Mouse().SendButtonDown(0);
    Mouse().SendButtonUp(0);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"State3", "MouseClick0", "Click", "State1"}));
}

TEST_F(TButtonTest, AButtonInADisabledPanelFiresNothing) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TPanel><Box><Enabled>false</Enabled><TButton><Play><Source>gfx/button</Source></Play></TButton>"
        "</Box></TPanel>");
    const RefCounterPtr<TButton> button = Find<TButton>(*list, "Play");
    ASSERT_TRUE(button);
    Renderer().Present();
    button->Draw();
    subscription = button->SubscribeControlEvents(journal);
    // The panel's Enabled false blocks its child, so the click yields no event at all, not even
    // the MouseClick a grayed button still reports.
    EnterAt(10, 10);
    Mouse().SendButtonDown(0);
    Mouse().SendButtonUp(0);
    EXPECT_TRUE(journal.events.empty());
}

TEST_F(TButtonTest, TheCaptionTakesTheLookOfTheState) {
    const RefCounterPtr<TButton> button = MakeButton(
        "<Fade>false</Fade><Caption><Source>Box</Source><Text>Go</Text><Position>5,2</Position>"
        "<MouseOverPosition>7,3</MouseOverPosition><GrayedPosition>1,1</GrayedPosition></Caption>");
    const Text& text = button->GetCaption()->GetTextGraphic();
    // Without its own Width and Height, the caption box takes the button's 40 x 20 size.
    EXPECT_EQ(text.GetBoxWidth(), 40.0f);
    EXPECT_EQ(text.GetBoxHeight(), 20.0f);
    const struct {
        int state;
        FloatPoint position;
    } cases[] = {{kButtonStateMouseOver, {7, 3}},
                 {kButtonStatePressed, {7, 3}},
                 {kButtonStateNormal, {5, 2}},
                 {kButtonStateGrayed, {1, 1}}};
    for (const auto& c : cases) {
        // The state is set on the animation and the caption is told of it directly, so its
        // position follows whichever state it is given. Pressed has no position of its own and
        // uses the mouse-over one, 7,3.
        button->GetCore().GetAnimation().SetState(c.state);
        button->OnCoreStateChanged(button->GetCore(), c.state);
        EXPECT_EQ(text.GetPlacement().positions[0].x, c.position.x) << c.state;
        EXPECT_EQ(text.GetPlacement().positions[0].y, c.position.y) << c.state;
    }
}

TEST_F(TButtonTest, TheHyperlinkUnderlineSitsUnderTheLettersAndFadesWithThem) {
    const RefCounterPtr<TButton> button = MakeButton(
        "<Position>100,50</Position><Caption><Source>Box</Source><Text>Link</Text><Width>100</Width>"
        "<Height>30</Height><HyperlinkStyle>true</HyperlinkStyle>"
        "</Caption>");
    // The zero-length update is what carries the new alpha to the underline before it is read.
    button->GetCore().GetAnimation().SetAlpha(0.5f, 0);
    button->Update(0.0f);
    const FillRect* underline = button->GetUnderline();
    ASSERT_NE(underline, nullptr);
    const FloatRect caption = button->GetCaption()->GetTextGraphic().GetBounds(true);
    const FloatRect bounds = underline->GetBounds(true);
    // Four letters of 10 at the left of the 100 wide box; lines 10 high, centred in 30.
    EXPECT_FLOAT_EQ(bounds.left, caption.left);
    EXPECT_FLOAT_EQ(bounds.right, caption.left + 40.0f);
    EXPECT_FLOAT_EQ(bounds.top, caption.top + 20.0f - 5.0f);
    EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, 1.0f);
    // Half alpha reaches the underline as 127, that is 0.5 x 255 = 127.5 with the fraction
    // dropped.
    EXPECT_EQ(underline->GetFillColor().alpha, 127);
}

}  // namespace
}  // namespace kol
