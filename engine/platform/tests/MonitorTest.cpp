#include <gtest/gtest.h>

#include "engine/platform/DesktopWin32.h"
#include "engine/platform/MonitorWin32.h"
#include "engine/platform/tests/FakeDesktopFixture.h"

namespace kol {
namespace {

using host::win::DisplayMode;
using impl::MonitorWin32;

class MonitorTest : public testing::FakeDesktopFixture {
protected:
    // Puts a monitor with these modes, work area and frame in place of the primary one.
    RefCounterPtr<Monitor> MonitorWith(const std::vector<DisplayMode>& modes,
                                       const IntRect& work = kPrimaryWork) {
        fake_->ChangeMonitor(primary_, {"Primary", kPrimaryBounds, work, modes, kPrimaryMode});
        return MakeRef<MonitorWin32>(primary_);
    }
};

TEST_F(MonitorTest, ModesAreListedOnceEachSortedByWidthThenHeightThenColourBits) {
    const struct {
        std::vector<DisplayMode> listed;
        std::vector<VideoMode> expected;
    } cases[] = {
        {{{1024, 768, 32, 60}, {1024, 768, 32, 75}, {1024, 768, 32, 85}}, {{1024, 768, 32}}},
        {{{1024, 768, 16, 60}, {1024, 600, 32, 60}, {800, 600, 32, 60}, {800, 600, 16, 60}},
         {{800, 600, 16}, {800, 600, 32}, {1024, 600, 32}, {1024, 768, 16}}},
        {{{1920, 1080, 32, 60}, {800, 600, 16, 75}, {1920, 1080, 32, 50}, {800, 600, 16, 60}},
         {{800, 600, 16}, {1920, 1080, 32}}},
        {{}, {}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(MonitorWith(item.listed)->GetModes(), item.expected)
            << FormatVideoModeList(MonitorWith(item.listed)->GetModes());
    }
}

TEST_F(MonitorTest, TheLargestClientAreaIsTheWorkAreaLessAFrameOfAtLeastTheMinimums) {
    const struct {
        host::win::FrameExtents frame;
        IntRect work;
        IntRect expected;
    } cases[] = {
        // A thin frame: the minimums of 12 at the sides and the bottom and 32 at the top.
        {{4, 24, 4, 4}, {0, 0, 1920, 1040}, {12, 32, 1908, 1028}},
        {{0, 0, 0, 0}, {0, 0, 1920, 1040}, {12, 32, 1908, 1028}},
        // A frame wider than the minimums is taken as it is.
        {{16, 40, 20, 14}, {0, 0, 1920, 1040}, {16, 40, 1900, 1026}},
        // The work area of a monitor right of the primary one, with a panel at its top.
        {{4, 24, 4, 4}, {1920, 30, 3200, 1024}, {1932, 62, 3188, 1012}},
    };
    for (const auto& item : cases) {
        fake_->SetFrameExtents(item.frame);
        EXPECT_EQ(MonitorWith({kPrimaryMode}, item.work)->GetMaxClientArea(), item.expected);
    }
}

TEST_F(MonitorTest, AMonitorAnswersItsNameModeAndRectangle) {
    const RefCounterPtr<MonitorWin32> monitor = MakeRef<MonitorWin32>(right_);
    EXPECT_EQ(monitor->GetHandle(), right_);
    EXPECT_EQ(monitor->GetId(), "Right");
    EXPECT_TRUE(monitor->IsAttached());
    EXPECT_EQ(monitor->GetCurrentMode(), (VideoMode{2048, 1536, 32}));
    EXPECT_EQ(monitor->GetMonitorRect(), (IntRect{1920, 0, 3968, 1536}));
}

TEST_F(MonitorTest, AMonitorThatWentAnswersNoNameNoModesAndTheFallbackRectangle) {
    const RefCounterPtr<MonitorWin32> monitor = MakeRef<MonitorWin32>(right_);
    fake_->RemoveMonitor(right_);
    EXPECT_EQ(monitor->GetId(), "");
    EXPECT_FALSE(monitor->IsAttached());
    EXPECT_EQ(monitor->GetCurrentMode(), VideoMode{});
    EXPECT_TRUE(monitor->GetModes().empty());
    EXPECT_EQ(monitor->GetMonitorRect(), (IntRect{0, 0, 640, 480}));
    EXPECT_EQ(monitor->GetMaxClientArea(), (IntRect{12, 32, -12, -12}));
}

TEST_F(MonitorTest, TheDesktopListsTheMonitorsAndFindsThePrimaryOne) {
    Desktop* desktop = Desktop::GetInstance();
    EXPECT_EQ(desktop, impl::DesktopWin32::GetInstance());
    const std::vector<RefCounterPtr<Monitor>> monitors = desktop->GetMonitors();
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[0]->GetId(), "Primary");
    EXPECT_EQ(monitors[1]->GetId(), "Right");
    EXPECT_EQ(desktop->GetPrimaryMonitor()->GetId(), "Primary");

    // The primary monitor is the one that holds (0, 0), wherever the system lists it.
    fake_->ChangeMonitor(primary_, {"Left", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, {}, kPrimaryMode});
    fake_->ChangeMonitor(right_, {"Main", {0, 0, 2048, 1536}, {0, 0, 2048, 1536}, {}, kRightMode});
    EXPECT_EQ(desktop->GetPrimaryMonitor()->GetId(), "Main");
    EXPECT_EQ(desktop->GetPrimaryMonitor()->GetHandle(), right_);
}

}  // namespace
}  // namespace kol
