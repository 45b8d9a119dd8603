/*
 * Tests how TModalScreen closes and what result it leaves behind: Escape, clicks and touches
 * outside a popup, a click on a control, and a close request from the host. MakeModal writes a
 * centred 400 x 300 layout into the screens document, optionally with child objects, and returns
 * the screen shown and active. The helpers turn the screen's world points into window pixels and
 * feed mouse and touch events through the window's relays.
 */
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/TModalScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"

namespace kol {
namespace {

// A 400 x 300 screen in the middle of the window, shown and active.
class TModalScreenTest : public testing::StdScreensFixture {
protected:
    RefCounterPtr<TModalScreen> MakeModal(ScreenKind kind, const std::string& objectsXml = "") {
        // Rewriting the screens document clears the loader cache, so each call builds from the
        // layout just written while reusing the fixture's single context.
        WriteScreens(
            "<Modal><Width>400</Width><Height>300</Height><Position>center,center</Position>"
            "<Center>0.5,0.5</Center>" +
            objectsXml + "</Modal>");
        if (!context) {
            MakeContext();
        }
        auto modal = MakeRef<TModalScreen>(context, Describe("Modal", kind), ProgressInfo());
        modal->SetActive(true);
        modal->Show(0);
        return modal;
    }
    Window& GetWindow() const { return *context->GetWindow(); }
    // The window pixel of a world point of the screen.
    WindowPoint ToWindow(const Screen& screen, const FloatPoint& world) const {
        // Uses the screen's own world projection as mapped to this window, so points inside the
        // screen's bounds land on the screen's pixels.
        return MapWorldToWindow(world, screen.GetWorldProjection()->GetMapping(GetWindow()));
    }
    static FloatPoint Middle(const FloatRect& rect) {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Ten world units left of and above the top-left corner, which lies outside the bounds on both
    // axes.
    static FloatPoint Outside(const FloatRect& rect) { return {rect.left - 10, rect.top - 10}; }
    // Sets only the position; every other field of the event keeps its default.
    static MouseButtonEvent LeftButtonAt(const WindowPoint& point) {
        MouseButtonEvent event;
        event.event.x = point.x;
        event.event.y = point.y;
        return event;
    }
    void Press(const WindowPoint& point) {
        GetWindow().GetMouseRelay().OnMouseDown(nullptr, LeftButtonAt(point));
    }
    // A default depth leaves the release unclaimed; the tests pass {1, 0, 0} for a claimed one.
    void Release(const WindowPoint& point, const MouseHitDepth& depth = {}) {
        MouseButtonEvent event = LeftButtonAt(point);
        event.event.hitDepth = depth;
        GetWindow().GetMouseRelay().OnMouseUp(nullptr, event);
    }
};

TEST_F(TModalScreenTest, EscapeClosesAnActiveModalScreenWithNoAnswer) {
    const RefCounterPtr<TModalScreen> popup = MakeModal(ScreenKind::Popup);
    // Showing the popup again after a close clears the old command, so the result is empty before
    // any key is pressed.
    popup->CloseWithResult(ModalResult::MakeCommand("Old"));
    popup->Show(0);
    EXPECT_EQ(popup->GetResult(), ModalResult{});
    popup->CloseWithResult(ModalResult::MakeCommand("Old"));
    popup->Show(0);
    // A key other than Escape leaves the popup open.
    GetWindow().GetKeyboardRelay().OnKeyDown(nullptr, 1);
    EXPECT_TRUE(popup->IsShown());
    GetWindow().GetKeyboardRelay().OnKeyDown(nullptr, kKeyEscape);
    EXPECT_FALSE(popup->IsShown());
    // Escape closes with the empty result, not with the "Old" command from the earlier close.
    EXPECT_EQ(popup->GetResult(), ModalResult{});
}

TEST_F(TModalScreenTest, AnInactiveModalScreenHearsNoEscape) {
    const RefCounterPtr<TModalScreen> popup = MakeModal(ScreenKind::Popup);
    popup->SetActive(false);
    GetWindow().GetKeyboardRelay().OnKeyDown(nullptr, kKeyEscape);
    EXPECT_TRUE(popup->IsShown());
}

// Which press and release close the screen: a release outside a popup after
// a press that reached it, wherever the press was.
TEST_F(TModalScreenTest, AClickOutsideClosesAPopupButNotAFullScreen) {
    struct Case {
        const char* name;
        ScreenKind kind;
        bool pressInside;
        bool releaseInside;
        bool closes;
    };
    // A popup closes when the release lands outside, whether the press was outside or dragged out
    // from the middle. A release inside never closes it, and a full screen closes in neither case.
    // Every case ends with the empty result because Show cleared "Old".
    const Case cases[] = {
        {"popup, outside", ScreenKind::Popup, false, false, true},
        {"popup, dragged out", ScreenKind::Popup, true, false, true},
        {"popup, dragged in", ScreenKind::Popup, false, true, false},
        {"popup, inside", ScreenKind::Popup, true, true, false},
        {"screen, outside", ScreenKind::Screen, false, false, false},
        {"screen, dragged out", ScreenKind::Screen, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RefCounterPtr<TModalScreen> modal = MakeModal(c.kind);
        modal->CloseWithResult(ModalResult::MakeCommand("Old"));
        modal->Show(0);
        const FloatRect bounds = modal->GetBounds();
        Press(ToWindow(*modal, c.pressInside ? Middle(bounds) : Outside(bounds)));
        Release(ToWindow(*modal, c.releaseInside ? Middle(bounds) : Outside(bounds)));
        EXPECT_EQ(modal->IsShown(), !c.closes);
        EXPECT_EQ(modal->GetResult(), ModalResult{});
    }
}

TEST_F(TModalScreenTest, OnlyAPressThatReachedTheScreenAndAnUnclaimedReleaseCount) {
    const RefCounterPtr<TModalScreen> popup = MakeModal(ScreenKind::Popup);
    const WindowPoint outside = ToWindow(*popup, Outside(popup->GetBounds()));
    Press(outside);
    // A release with hit depth {1, 0, 0} counts as claimed and keeps the popup open.
    Release(outside, {1, 0, 0});
    EXPECT_TRUE(popup->IsShown());
    // The claimed release cleared the press.
    Release(outside);
    EXPECT_TRUE(popup->IsShown());
    // A press made while inactive is not recorded, so activating before the release does not make
    // it count.
    popup->SetActive(false);
    Press(outside);
    popup->SetActive(true);
    Release(outside);
    EXPECT_TRUE(popup->IsShown());
    // Only a press and an unclaimed release that are both seen while active close the popup.
    Press(outside);
    Release(outside);
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(TModalScreenTest, ATouchThatEndsOutsideAPopupClosesIt) {
    const RefCounterPtr<TModalScreen> popup = MakeModal(ScreenKind::Popup);
    const WindowPoint inside = ToWindow(*popup, Middle(popup->GetBounds()));
    const WindowPoint outside = ToWindow(*popup, Outside(popup->GetBounds()));
    TouchInputEvent in;
    in.x = inside.x;
    in.y = inside.y;
    TouchInputEvent out = in;
    out.x = outside.x;
    out.y = outside.y;
    GetWindow().GetTouchRelay().OnTouchBegin(nullptr, {in});
    // A touch that begins and ends inside keeps the popup open. Its end also closes the touch, so
    // the following end outside has no begin to pair with.
    GetWindow().GetTouchRelay().OnTouchEnd(nullptr, {in});
    EXPECT_TRUE(popup->IsShown());
    GetWindow().GetTouchRelay().OnTouchEnd(nullptr, {out});
    EXPECT_TRUE(popup->IsShown());
    GetWindow().GetTouchRelay().OnTouchBegin(nullptr, {in});
    // A begin inside followed by an end outside closes the popup.
    GetWindow().GetTouchRelay().OnTouchEnd(nullptr, {out});
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(TModalScreenTest, AButtonClickClosesWithACommandNamedAfterTheButton) {
    // A click in the middle reaches the Play control, which closes the popup with the command
    // Play.
    const RefCounterPtr<TModalScreen> popup =
        MakeModal(ScreenKind::Popup, "<TTestControl><Play/></TTestControl>");
    const WindowPoint inside = ToWindow(*popup, Middle(popup->GetBounds()));
    Press(inside);
    Release(inside);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetResult(), ModalResult::MakeCommand("Play"));
    EXPECT_TRUE(ModalResult::IsCommand(popup->GetResult(), "Play"));
}

TEST_F(TModalScreenTest, TheHostsCloseRequestClosesWithItsOwnCommand) {
    const RefCounterPtr<TModalScreen> popup = MakeModal(ScreenKind::Popup);
    // A notification with other text leaves the popup open; only the exact request text closes it,
    // with a command of that same text.
    GetWindow().Fire(&WindowEventSink::OnHostNotification, &GetWindow(), std::string("yqcwdrrvlqhupuzmy"));
    EXPECT_TRUE(popup->IsShown());
    GetWindow().Fire(&WindowEventSink::OnHostNotification, &GetWindow(),
                     std::string("YQCWDRRVLQHUPUZMY_MQNJBYQELKDY_HTLWNLTM"));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetResult(), ModalResult::MakeCommand("YQCWDRRVLQHUPUZMY_MQNJBYQELKDY_HTLWNLTM"));
}

TEST(ModalResult, IsCommandComparesTheKindAndTheTextExactly) {
    struct Case {
        ModalResult result;
        const char* text;
        bool expected;
    };
    // The kind and the text must both match: case and trailing spaces count, and an Ok result with
    // the same text is not a command. The default result is not a command even for empty text,
    // while a command with empty text matches empty text.
    const Case cases[] = {
        {ModalResult::MakeCommand("Close"), "Close", true},
        {ModalResult::MakeCommand("Close"), "close", false},
        {ModalResult::MakeCommand("Close"), "Close ", false},
        {{ModalResult::kOk, "Close"}, "Close", false},
        {{}, "", false},
        {ModalResult::MakeCommand(""), "", true},
    };
    for (const Case& c : cases) {
        // Streams the kind and the text so that a failing row can be told apart.
        EXPECT_EQ(ModalResult::IsCommand(c.result, c.text), c.expected) << c.result.kind << " " << c.text;
    }
}

}  // namespace
}  // namespace kol
