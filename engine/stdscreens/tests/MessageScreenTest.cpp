/*
 * Checks message boxes made from a template screen that the fixture's message layout describes.
 * The tests cover the placement of the row of standard buttons and the box's height, the cut of
 * the top frame image, the limit to the window, and where the picture goes. They also cover
 * answers to Escape and Enter, the result of each button click, a sound played once, rebuilding on
 * reload, a layout error, and clicks handled by the box's options. MakeBox builds a fresh template
 * and box for each message, then makes the box active and shows it. CloseCounter subscribes to a
 * box's event source to count its closes.
 */
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/MessageScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/stdscreens/tests/MessageScreenTestSupport.h"

namespace kol {
namespace {

using Buttons = std::vector<int32_t>;

// Counts the closes of the screens it hears.
class CloseCounter : public ScreenEventSink {
public:
    // Counts every close it hears, whatever the screen.
    void OnScreenClose(Screen* /*screen*/) override { ++closes; }

    int closes = 0;
};

class MessageScreenTest : public testing::MessageScreenFixture {
protected:
    // A box made from the template for the message, shown and active.
    RefCounterPtr<MessageScreen> MakeBox(const MessageDescription& message) {
        // The template stays in the fixture, and each call replaces the one made before.
        pattern = MakeTemplate();
        RefCounterPtr<MessageScreen> box = pattern->Create(message);
        // The box is made active and then shown before a test uses it.
        box->SetActive(true);
        box->Show(0);
        return box;
    }
    static std::vector<std::string> RowNames(const MessageScreen& box) {
        std::vector<std::string> names;
        for (const RefCounterPtr<TButton>& button : box.GetRowButtons()) {
            // Collects the ids in row order, which the tests compare against the order the message
            // lists them in.
            names.push_back(button->GetId());
        }
        return names;
    }
    static FloatPoint PlacedAt(const TButton& button) {
        // Reads the first position of the button graphic's placement, the spot the layout code
        // chose.
        return const_cast<TButton&>(button).GetGraphic()->GetPlacement().positions[0];
    }
    // The height the message's text ends at, below the screen's top.
    static float TextBottom(int lines) { return 40.0f + 10.0f * static_cast<float>(lines); }

    RefCounterPtr<MessageScreen> pattern;
};

// Two buttons of 100 with 10 between them: a row of 210 centred on the box.
TEST_F(MessageScreenTest, TheRowButtonsAreCentredSideBySide) {
    WriteMessageLayout("");
    const RefCounterPtr<MessageScreen> box =
        MakeBox(MakeMessage("Sure?", {kMessageButtonYes, kMessageButtonNo}));
    ASSERT_EQ(RowNames(*box), (std::vector<std::string>{"Yes", "No"}));
    // With one line of text: 40 + 10 * 1 + 10 = 60.
    const float top = TextBottom(1) + 10.0f;
    EXPECT_FLOAT_EQ(PlacedAt(*box->GetRowButtons()[0]).x, -105.0f);
    // The second button starts after the first one and the gap: -105 + 100 + 10 = 5.
    EXPECT_FLOAT_EQ(PlacedAt(*box->GetRowButtons()[1]).x, 5.0f);
    EXPECT_FLOAT_EQ(PlacedAt(*box->GetRowButtons()[0]).y, top);
    EXPECT_FLOAT_EQ(PlacedAt(*box->GetRowButtons()[1]).y, top);
    const FloatRect bounds = box->GetBounds();
    // 60 + a 30-high row + 10 below it = 100, rounded up.
    EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, std::ceil(top + 30.0f + 10.0f));
    EXPECT_FLOAT_EQ(bounds.right - bounds.left, 600.0f);
    // Only the listed buttons are enabled.
    RefCounterPtr<TButton> ok;
    // OK exists in the layout but is disabled because the message does not list it.
    ASSERT_TRUE(box->GetObjects().FindObject("OK", ok));
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_TRUE(box->GetRowButtons()[0]->IsEnabled());
}

TEST_F(MessageScreenTest, AButtonTheLayoutPlacesItselfStaysOutOfTheRow) {
    // Cancel gets its own position from the layout, so the row holds only Yes and No and stays
    // centred at -105.
    WriteMessageLayout("", "<Position>left+20,top+20</Position>");
    const RefCounterPtr<MessageScreen> box =
        MakeBox(MakeMessage("Sure?", {kMessageButtonYes, kMessageButtonNo, kMessageButtonCancel}));
    EXPECT_EQ(RowNames(*box), (std::vector<std::string>{"Yes", "No"}));
    RefCounterPtr<TButton> cancel;
    ASSERT_TRUE(box->GetObjects().FindObject("Cancel", cancel));
    EXPECT_TRUE(cancel->IsEnabled());
    EXPECT_FLOAT_EQ(PlacedAt(*cancel).x, 20.0f);
    EXPECT_FLOAT_EQ(PlacedAt(*box->GetRowButtons()[0]).x, -105.0f);
}

TEST_F(MessageScreenTest, AMessageWithoutButtonsEndsUnderItsText) {
    WriteMessageLayout("<OffsetBottom>12.5</OffsetBottom>");
    // A list holding only 0x10 leaves the row empty, so the height is ceil(50 + 12.5) = 63.
    const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Please wait.", {0x10}));
    EXPECT_TRUE(box->GetRowButtons().empty());
    const FloatRect bounds = box->GetBounds();
    EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, std::ceil(TextBottom(1) + 12.5f));
}

// The top frame shows only as much of its height as the content needs.
TEST_F(MessageScreenTest, TheTopImageIsCutToTheContentsHeight) {
    testing::WriteDataPicture(environment.GetData(), "gfx/top",
                              testing::MakeFilledPicture(400, 500, {1, 2, 3, 255}));
    testing::WriteDataPicture(environment.GetData(), "gfx/bottom",
                              testing::MakeFilledPicture(400, 20, {1, 2, 3, 255}));
    // Text to 50, 10.4 above a row 160 high: content to 220.4.
    testing::WriteDataPicture(environment.GetData(), "gfx/yes_s",
                              testing::MakeFilledPicture(100, 160, {0, 0, 0, 255}));
    WriteMessageLayout(
        "<SourceTop>gfx/top</SourceTop><SourceBottom>gfx/bottom</SourceBottom><OffsetButton>10.4</"
        "OffsetButton>");
    const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Sure?", {kMessageButtonYes}));
    ASSERT_NE(box->GetTopImage(), nullptr);
    const IntRect source = box->GetTopImage()->GetSourceRect();
    EXPECT_EQ(source.left, 0);
    EXPECT_EQ(source.top, 0);
    EXPECT_EQ(source.right, 400);
    // 220.4 of content plus the 10 below the row gives 230.4, which rounds up to 231 rows of the
    // 500-high top image.
    EXPECT_EQ(source.bottom, 231);
    EXPECT_FLOAT_EQ(box->GetBottomImage()->GetPlacement().positions[0].y, 231.0f);
    const FloatRect bounds = box->GetBounds();
    EXPECT_FLOAT_EQ(bounds.right - bounds.left, 400.0f);
    // The bottom image starts at 231 and is 20 high, so 231 + 20 = 251; the width of 400 comes
    // from the images.
    EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, 251.0f);
}

TEST_F(MessageScreenTest, ABoxLargerThanTheWindowIsLimitedToIt) {
    testing::WriteDataPicture(environment.GetData(), "gfx/bottom",
                              testing::MakeFilledPicture(100, 3000, {1, 2, 3, 255}));
    WriteMessageLayout("<SourceBottom>gfx/bottom</SourceBottom>");
    const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Tall", {kMessageButtonOk}));
    const FloatRect window = box->GetWindowBounds();
    const FloatRect bounds = box->GetBounds();
    // The 3000-high bottom image would make the box taller than the window, so the height is
    // clamped to the window's height.
    EXPECT_FLOAT_EQ(bounds.bottom - bounds.top, window.bottom - window.top);
}

TEST_F(MessageScreenTest, ThePictureHangsUnderTheText) {
    testing::WriteDataPicture(environment.GetData(), "gfx/sign",
                              testing::MakeFilledPicture(60, 40, {1, 2, 3, 255}));
    WriteMessageLayout("<OffsetImage>6</OffsetImage>");
    MessageDescription message = MakeMessage("Look", {kMessageButtonOk});
    message.image = MakeRef<Sprite>(
        context->GetRenderer(),
        context->GetGraphicCache()->FindOrCreateTexture(0, ResourceLocator("gfx/sign"), 1).texture);
    const RefCounterPtr<MessageScreen> box = MakeBox(message);
    const ObjectPlacement& placement = message.image->GetPlacement();
    EXPECT_EQ(placement.horizontalAnchor, kAnchorHorizontalMiddle);
    EXPECT_EQ(placement.verticalAnchor, kAnchorTop);
    EXPECT_FLOAT_EQ(placement.center.x, 0.5f);
    // The picture starts 6 below the text's bottom: 50 + 6 = 56.
    EXPECT_FLOAT_EQ(placement.positions[0].y, TextBottom(1) + 6.0f);
    const FloatPoint row = PlacedAt(*box->GetRowButtons()[0]);
    // The row follows the 40-high picture and the usual gap of 10: 56 + 40 + 10 = 106.
    EXPECT_FLOAT_EQ(row.y, TextBottom(1) + 6.0f + 40.0f + 10.0f);
}

// The first close wins; Enter is either Enter key, not with Alt.
TEST_F(MessageScreenTest, EscapeAndEnterAnswerWithTheFirstUsableButton) {
    // `closes` is the number of closes expected and `kind` is the kind of result expected;
    // `grayCancel` grays the Cancel button first.
    struct Case {
        const char* name;
        Buttons buttons;
        EngineKeyCode key;
        bool alt;
        bool grayCancel;
        int closes;
        int32_t kind;
    };
    // As the case names give it, Escape picks Cancel (result none) before No. A grayed Cancel
    // falls through to No, and with only OK listed Escape does nothing. Enter picks OK before Yes,
    // and it closes nothing when only No and Cancel are listed.
    const Case cases[] = {
        {"escape, cancel and no",
         {kMessageButtonNo, kMessageButtonCancel},
         0,
         false,
         false,
         1,
         ModalResult::kNone},
        {"escape, no", {kMessageButtonYes, kMessageButtonNo}, 0, false, false, 1, ModalResult::kNo},
        {"escape, grayed cancel",
         {kMessageButtonNo, kMessageButtonCancel},
         0,
         false,
         true,
         1,
         ModalResult::kNo},
        {"escape, ok", {kMessageButtonOk}, 0, false, false, 0, ModalResult::kNone},
        {"enter, ok and yes", {kMessageButtonYes, kMessageButtonOk}, 93, false, false, 1, ModalResult::kOk},
        {"enter, yes", {kMessageButtonYes, kMessageButtonNo}, 93, false, false, 1, ModalResult::kYes},
        {"keypad enter, yes", {kMessageButtonYes}, 89, false, false, 1, ModalResult::kYes},
        {"enter with alt", {kMessageButtonOk}, 93, true, false, 0, ModalResult::kNone},
        {"the own code of enter", {kMessageButtonOk}, 48, false, false, 0, ModalResult::kNone},
        {"enter, no and cancel",
         {kMessageButtonNo, kMessageButtonCancel},
         93,
         false,
         false,
         0,
         ModalResult::kNone},
    };
    WriteMessageLayout("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Sure?", c.buttons));
        RefCounterPtr<TButton> cancel;
        ASSERT_TRUE(box->GetObjects().FindObject("Cancel", cancel));
        // Graying is set before the key arrives, so the choice of button sees it.
        cancel->GetCore().SetGrayed(c.grayCancel);
        CloseCounter counter;
        // The subscription ends with each iteration, so each case counts only its own box.
        const EventSubscription subscription(box->GetEventSource(), &counter);
        KeyboardInputEventSource keyboard;
        // The modifier key is pressed on the keyboard source that goes along with the key-down.
        if (c.alt) {
            keyboard.PressKey(61, false);
        }
        // The key goes through the window's keyboard relay rather than straight to the box.
        context->GetWindow()->GetKeyboardRelay().OnKeyDown(&keyboard, c.key);
        EXPECT_EQ(counter.closes, c.closes);
        EXPECT_EQ(box->GetResult(), (ModalResult{c.kind, ""}));
    }
}

// Keypad Enter sends its own code and then the one of either Enter key.
TEST_F(MessageScreenTest, KeypadEnterClosesABoxOnce) {
    WriteMessageLayout("");
    const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Done.", {kMessageButtonOk}));
    CloseCounter counter;
    const EventSubscription subscription(box->GetEventSource(), &counter);
    // Both key-downs reach the box, yet it may close only once with OK.
    context->GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, kKeyPadEnter);
    context->GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, kKeyAnyEnter);
    EXPECT_EQ(counter.closes, 1);
    EXPECT_EQ(box->GetResult(), (ModalResult{ModalResult::kOk, ""}));
}

TEST_F(MessageScreenTest, TheStandardButtonsAnswerTheirKindAndOthersTheirName) {
    // Help is an extra button, so its click answers a command named after its id instead of a
    // standard kind.
    WriteMessageLayout("<TButton><Help><Source>gfx/ok</Source></Help></TButton>");
    struct Case {
        const char* button;
        ModalResult result;
    };
    const Case cases[] = {
        {"OK", {ModalResult::kOk, ""}},
        {"Yes", {ModalResult::kYes, ""}},
        {"No", {ModalResult::kNo, ""}},
        {"Cancel", {ModalResult::kNone, ""}},
        {"Help", ModalResult::MakeCommand("Help")},
    };
    for (const Case& c : cases) {
        // Every button closes the box when clicked, even one the message does not list; Cancel
        // answers with kNone.
        const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Sure?", {kMessageButtonOk}));
        RefCounterPtr<TButton> button;
        ASSERT_TRUE(box->GetObjects().FindObject(c.button, button)) << c.button;
        box->OnButtonClick(*button);
        EXPECT_FALSE(box->IsShown()) << c.button;
        EXPECT_EQ(box->GetResult(), c.result) << c.button;
    }
}

TEST_F(MessageScreenTest, TheSoundOfAMessagePlaysOnceOnItsFirstUpdate) {
    WriteMessageLayout("");
    MessageDescription message = MakeMessage("Ding!", {kMessageButtonOk});
    message.sound = "Ding";
    const RefCounterPtr<MessageScreen> box = MakeBox(message);
    CadiSoundEngine& sounds = context->GetSoundEngine();
    EXPECT_EQ(sounds.GetLiveSoundCount(), 0u);
    // Five updates leave one live sound: it starts on the first update and is not started again.
    for (int update = 0; update < 5; ++update) {
        box->Update();
        EXPECT_EQ(sounds.GetLiveSoundCount(), 1u);
    }
}

TEST_F(MessageScreenTest, TheTextsShowTheMessageAndStayThroughReloads) {
    WriteMessageLayout("");
    const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Sure?", {kMessageButtonOk}));
    RefCounterPtr<TText> header;
    RefCounterPtr<TText> text;
    ASSERT_TRUE(box->GetObjects().FindObject("Header", header));
    ASSERT_TRUE(box->GetObjects().FindObject("Message", text));
    EXPECT_EQ(header->GetTextGraphic().GetText(), "Question");
    EXPECT_EQ(text->GetTextGraphic().GetText(), "Sure?");
    EXPECT_TRUE(text->IsFixedText());

    // Reload swaps the screen that `holder` points to, so the rebuilt box is read from `holder`.
    ScreenRefCounterPtr<Screen> holder(box);
    box->Reload(ProgressInfo());
    auto* rebuilt = dynamic_cast<MessageScreen*>(holder.Get());
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, box.Get());
    EXPECT_EQ(rebuilt->GetMessage().message, "Sure?");
    // The rebuilt box keeps the message and also the kCloseOnClickOutside option a box from Create
    // gets.
    EXPECT_EQ(rebuilt->GetOptions(), MessageScreen::kCloseOnClickOutside);
}

TEST_F(MessageScreenTest, ALayoutWithoutAMessageTextIsAnError) {
    WriteFramework("<Popups><Message><Width>100</Width></Message></Popups>");
    MakeContext();
    // The layout lacks the Message text, so building the template throws.
    EXPECT_THROW(MakeTemplate(), Exception);
}

// With the first option the box claims every hit inside it, so that nothing
// under it reacts, and the release of its own claim still counts as a click
// inside; without it, only an unclaimed press and release inside does.
TEST_F(MessageScreenTest, ABoxThatClaimsItsHitsStillTakesAReleaseInsideAsAClickInside) {
    class InsideCounter : public MessageScreen {
    public:
        using MessageScreen::MessageScreen;
        void OnClickInside(const MouseButtonEvent& /*event*/) override { ++clicks; }
        int clicks = 0;
    };
    WriteMessageLayout("");
    // The box is made directly from the layout, so the overridden OnClickInside is the one that
    // gets called.
    const auto box = MakeRef<InsideCounter>(context, "framework/Popups/Message", ProgressInfo());
    box->SetActive(true);
    box->Show(0);
    const WorldMapping mapping = box->GetWorldProjection()->GetMapping(*context->GetWindow());
    for (const bool claims : {false, true}) {
        SCOPED_TRACE(claims ? "claiming" : "not claiming");
        // With no buttons, only the option decides whether hits are claimed.
        box->SetMessage(MakeMessage("Tutorial", {}), claims ? MessageScreen::kClaimHitsInside : 0);
        // The claim takes the depth of the message text drawn in a frame.
        context->GetRenderer()->Present();
        box->Render();
        const FloatRect bounds = box->GetBounds();
        const int clicks = box->clicks;
        for (const bool inside : {true, false}) {
            // The inside point is centred across the box, 5 below its top; the outside point is 5
            // left of and above its top-left corner.
            const FloatPoint point = inside ? FloatPoint{(bounds.left + bounds.right) / 2, bounds.top + 5}
                                            : FloatPoint{bounds.left - 5, bounds.top - 5};
            const WindowPoint pixel = MapWorldToWindow(point, mapping);
            MouseButtonEvent event;
            event.event.x = pixel.x;
            event.event.y = pixel.y;
            context->GetWindow()->GetMouseRelay().OnMouseHitTest(nullptr, event.event);
            // A hit depth is set only when the box claims its hits and the point is inside.
            EXPECT_EQ(event.event.hitDepth != MouseHitDepth{}, claims && inside) << inside;
            context->GetWindow()->GetMouseRelay().OnMouseDown(nullptr, event);
            context->GetWindow()->GetMouseRelay().OnMouseUp(nullptr, event);
        }
        // In both passes only the press and release inside counts, adding exactly one click, and
        // the box stays shown.
        EXPECT_EQ(box->clicks, clicks + 1);
        EXPECT_TRUE(box->IsShown());
    }
}

TEST_F(MessageScreenTest, AClickOutsideClosesOnlyWithItsOption) {
    WriteMessageLayout("");
    // Only kCloseOnClickOutside closes the box; with 0 or kClaimHitsInside it stays shown.
    for (int options : {MessageScreen::kCloseOnClickOutside, 0, MessageScreen::kClaimHitsInside}) {
        const RefCounterPtr<MessageScreen> box = MakeBox(MakeMessage("Sure?", {kMessageButtonOk}));
        box->SetMessage(box->GetMessage(), options);
        MouseButtonEvent event;
        // A default event is pressed and released on the box itself, without going through the
        // window's relay.
        box->OnMouseDown(nullptr, event);
        box->OnMouseUp(nullptr, event);
        EXPECT_EQ(box->IsShown(), options != MessageScreen::kCloseOnClickOutside) << options;
    }
}

}  // namespace
}  // namespace kol
