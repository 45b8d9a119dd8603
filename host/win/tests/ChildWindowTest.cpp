/*
 * Tests child windows on the fake driver. Each test gets a captioned parent and a 640x480 child
 * inside it. Both use a class whose procedure is the MessageRecorder, and the recorder is cleared
 * after creation. The tests check that a child has no platform window of its own and takes
 * coordinates relative to its parent's client area. They also check that it reports size changes
 * straight away, can be subclassed, and is destroyed before its parent.
 */
#include <gtest/gtest.h>

#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"
#include "host/win/tests/MessageRecorder.h"

namespace host::win {
namespace {

using testing::MessageRecorder;

constexpr const char* kClass = "HostProgram";

// Answers 7 to every message, so a result of 7 shows that this procedure handled a message rather
// than the recorder.
LResult Answer7(WindowHandle /*window*/, std::uint32_t /*message*/, WParam /*wParam*/, LParam /*lParam*/) {
    return 7;
}

// A captioned window with its client area at (100, 100) and a child window in it.
class ChildWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = std::make_unique<FakeDriver>();
        fake_ = driver.get();
        // One monitor is enough here; no frame extents are set, so the parent's rectangle is taken
        // as its client area.
        fake_->AddMonitor({"Primary", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {}, {1920, 1080, 32, 60}});
        StartDriver(std::move(driver));
        ASSERT_TRUE(RegisterClass(kClass, MessageRecorder::Procedure));
        parent_ =
            CreateWindow(kClass, "Host", WindowStyle::Captioned, kol::IntRect{100, 100, 900, 700}, nullptr);
        // The child's rectangle is in the parent's client coordinates. It gives a 640x480 client
        // area whose screen rectangle is (120, 110, 760, 590).
        child_ = CreateChildWindow(parent_, kClass, "View", kol::IntRect{20, 10, 660, 490}, nullptr);
        ASSERT_NE(child_, kNoWindow);
        // Each test sees only the messages it causes itself.
        recorder_.Clear();
    }

    void TearDown() override { StopDriver(); }

    FakeDriver* fake_ = nullptr;
    MessageRecorder recorder_;
    WindowHandle parent_ = kNoWindow;
    WindowHandle child_ = kNoWindow;
};

TEST_F(ChildWindow, LivesInsideItsParentWithoutAPlatformWindow) {
    // The fake has no record of the child; only the parent is a platform window.
    EXPECT_FALSE(fake_->GetWindow(child_).has_value());
    EXPECT_EQ(GetWindowStyle(child_), WindowStyle::Child);
    EXPECT_EQ(GetWindowStyle(parent_), WindowStyle::Captioned);
    kol::IntRect rect;
    ASSERT_TRUE(GetClientRect(child_, rect));
    EXPECT_EQ(rect, (kol::IntRect{0, 0, 640, 480}));
    ASSERT_TRUE(GetWindowRect(child_, rect));
    EXPECT_EQ(rect, (kol::IntRect{120, 110, 760, 590}));
    Point point{5, 6};
    ASSERT_TRUE(ClientToScreen(child_, point));
    // (5, 6) in the child plus the child's screen origin (120, 110) gives (125, 116).
    EXPECT_EQ(point, (Point{125, 116}));
    EXPECT_EQ(SendMessage(child_, WM_NCHITTEST, 0, MakeLParam(125, 116)), HTCLIENT);
    // (105, 116) lies in the parent's client area but left of the child, which begins at x 120.
    EXPECT_EQ(SendMessage(child_, WM_NCHITTEST, 0, MakeLParam(105, 116)), HTNOWHERE);
    EXPECT_TRUE(SetWindowText(child_, "Engine"));
    EXPECT_EQ(GetWindowText(child_), "Engine");
    // The child's text stays with the child; the parent's platform title is unchanged.
    EXPECT_EQ(fake_->GetWindow(parent_)->title, "Host");
    // A child window cannot become full-screen.
    EXPECT_FALSE(SetWindowStyle(child_, WindowStyle::FullScreen));
}

TEST_F(ChildWindow, AMoveOrResizeIsReportedAtOnce) {
    // Same origin, zero size: one WM_SIZE of 0x0, and WM_WINDOWPOSCHANGED flags say not moved but
    // resized.
    ASSERT_TRUE(SetWindowPos(child_, kol::IntRect{20, 10, 20, 10}));
    const auto sizes = recorder_.MessagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].window, child_);
    EXPECT_EQ(sizes[0].lParam, MakeLParam(0, 0));
    const auto positions = recorder_.MessagesOf(WM_WINDOWPOSCHANGED);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].windowPos->flags & (SWP_NOMOVE | SWP_NOSIZE), SWP_NOMOVE);
    recorder_.Clear();
    // Moved by 10 with the size still 0x0, so no WM_SIZE is sent.
    ASSERT_TRUE(SetWindowPos(child_, kol::IntRect{30, 10, 30, 10}));
    EXPECT_TRUE(recorder_.MessagesOf(WM_SIZE).empty());
}

TEST_F(ChildWindow, ASubclassingProcedureTakesOverAndGivesBack) {
    // SetWindowProc answers the procedure it replaced.
    EXPECT_EQ(SetWindowProc(child_, Answer7), &MessageRecorder::Procedure);
    EXPECT_EQ(GetWindowProc(child_), &Answer7);
    EXPECT_EQ(SendMessage(child_, WM_PAINT, 0, 0), 7);
    // With Answer7 installed, the recorder no longer sees messages.
    EXPECT_TRUE(recorder_.Messages().empty());
    // CallWindowProc still reaches the recorder's procedure directly, which answers 0 for
    // WM_PAINT.
    EXPECT_EQ(CallWindowProc(&MessageRecorder::Procedure, child_, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(recorder_.MessagesOf(WM_PAINT).size(), 1u);
    // Calling through a null procedure answers 0.
    EXPECT_EQ(CallWindowProc(nullptr, child_, WM_PAINT, 0, 0), 0);
    // A null procedure is refused. The call answers null and Answer7 stays, as the following
    // call's answer shows.
    EXPECT_EQ(SetWindowProc(child_, nullptr), nullptr);
    EXPECT_EQ(SetWindowProc(child_, &MessageRecorder::Procedure), &Answer7);
}

TEST_F(ChildWindow, GoesBeforeItsParent) {
    // Destroying the parent takes the child with it, and the child gets WM_NCDESTROY first.
    ASSERT_TRUE(DestroyWindow(parent_));
    const auto destroyed = recorder_.MessagesOf(WM_NCDESTROY);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].window, child_);
    EXPECT_EQ(destroyed[1].window, parent_);
    EXPECT_FALSE(IsWindow(child_));
    // A destroyed parent can no longer take children.
    EXPECT_EQ(CreateChildWindow(parent_, kClass, "", kol::IntRect{}, nullptr), kNoWindow);
}

}  // namespace
}  // namespace host::win
