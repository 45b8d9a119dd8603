/*
 * Tests the desktop on the fake window driver. It covers where new windows are placed, how they
 * are styled and tied to a monitor, and how a foreign monitor or a refused window becomes an
 * exception. It also checks that the primary monitor's mode is published while the desktop lives,
 * and that the single-instance lookup finds the engine's window by a class name built from the
 * game title. Most tests use the fixture's two monitors. The last two start their own driver: one
 * checks the errors without a driver, and one runs the first instance in a child process whose
 * driver shares a folder with the parent's.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/resources/PrimaryMonitorInfo.h"
#include "engine/platform/DesktopWin32.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/WindowClassName.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/platform/tests/FakeDesktopFixture.h"
#include "host/win/Desktop.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"
#include "host/win/testing/ChildProcess.h"

namespace kol {
namespace {

using host::win::WindowStyle;

constexpr VideoMode kMode{800, 600, 32};

// A monitor that is not one of the desktop's.
class ForeignMonitor : public Monitor {
public:
    // Every answer is fixed. AMonitorOfAnotherKindIsRefused checks that the desktop refuses such a
    // monitor.
    host::win::MonitorHandle GetHandle() const override { return host::win::kNoMonitor; }
    std::string GetId() const override { return "Foreign"; }
    bool IsAttached() const override { return true; }
    VideoMode GetCurrentMode() const override { return kMode; }
    std::vector<VideoMode> GetModes() const override { return {kMode}; }
    IntRect GetMaxClientArea() const override { return IntRect{0, 0, 800, 600}; }
};

host::win::LResult RefuseEveryWindow(host::win::WindowHandle window, std::uint32_t message,
                                     host::win::WParam wParam, host::win::LParam lParam) {
    // Answering 0 to WM_NCCREATE makes window creation fail.
    if (message == host::win::WM_NCCREATE) {
        return 0;
    }
    return host::win::DefWindowProc(window, message, wParam, lParam);
}

class DesktopTest : public testing::FakeDesktopFixture {
protected:
    host::win::FakeDriver::Window PlatformWindow(const Window& window) const {
        // A window the fake does not know fails the test, and a default window is returned so the
        // checks after it still run.
        const auto found = fake_->GetWindow(window.GetHandle());
        EXPECT_TRUE(found.has_value());
        return found.value_or(host::win::FakeDriver::Window{});
    }
};

TEST_F(DesktopTest, ANewWindowWithoutAMonitorIsCentredOnThePrimaryOneAndShown) {
    const RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon");
    const auto platform = PlatformWindow(*window);
    EXPECT_EQ(platform.style, WindowStyle::Captioned);
    // Centred in (12, 32, 1908, 1028), the largest client area of the primary monitor.
    EXPECT_EQ(platform.client, (IntRect{560, 230, 1360, 830}));
    EXPECT_TRUE(platform.state.visible);
    EXPECT_EQ(platform.title, "Blue Lagoon");
    EXPECT_EQ(window->GetTitle(), "Blue Lagoon");
    EXPECT_EQ(window->GetVideoMode(), kMode);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(window->IsCooperativeMode());
    EXPECT_EQ(Desktop::GetInstance()->GetWindowMonitor(*window)->GetId(), "Primary");
}

// The system is told what will draw into a new window: only an OpenGL window loads OpenGL.
TEST_F(DesktopTest, ANewWindowIsMadeForTheGraphicsThatDrawIntoIt) {
    using host::win::WindowGraphics;
    // Each kind is tried both windowed and full screen, with a fresh window each time.
    const WindowGraphics kinds[] = {WindowGraphics::OpenGL, WindowGraphics::Frames};
    for (const bool fullScreen : {false, true}) {
        for (const WindowGraphics graphics : kinds) {
            SCOPED_TRACE(std::string(fullScreen ? "full screen" : "windowed") + ", for " +
                         (graphics == WindowGraphics::OpenGL ? "OpenGL" : "frames"));
            const RefCounterPtr<Window> window = Desktop::GetInstance()->CreateNewWindow(
                nullptr, kMode, fullScreen, false, "Blue Lagoon", graphics);
            EXPECT_EQ(PlatformWindow(*window).graphics, graphics);
        }
    }
    // Without a graphics argument, the window is made for OpenGL.
    const RefCounterPtr<Window> unspecified =
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon");
    EXPECT_EQ(PlatformWindow(*unspecified).graphics, WindowGraphics::OpenGL);
}

TEST_F(DesktopTest, AFullScreenWindowCoversItsMonitorAndAWindowedOneIsCentredOnIt) {
    Desktop* desktop = Desktop::GetInstance();
    // at(1) is taken to be the fixture's right monitor; the checks on the monitor id below confirm
    // it.
    const RefCounterPtr<Monitor> right = desktop->GetMonitors().at(1);

    // Full screen covers the monitor's whole bounds, and the fourth argument, true here, turns on
    // cooperative mode.
    const RefCounterPtr<Window> fullScreen = desktop->CreateNewWindow(right.Get(), kMode, true, true, "Full");
    EXPECT_EQ(PlatformWindow(*fullScreen).style, WindowStyle::FullScreen);
    EXPECT_EQ(PlatformWindow(*fullScreen).client, kRightBounds);
    EXPECT_TRUE(fullScreen->IsFullScreen());
    EXPECT_TRUE(fullScreen->IsCooperativeMode());
    EXPECT_EQ(desktop->GetWindowMonitor(*fullScreen)->GetId(), "Right");

    const RefCounterPtr<Window> windowed =
        desktop->CreateNewWindow(right.Get(), kMode, false, false, "Windowed");
    // Centred in (1932, 32, 3956, 1524).
    EXPECT_EQ(PlatformWindow(*windowed).client, (IntRect{2544, 478, 3344, 1078}));
    EXPECT_EQ(desktop->GetWindowMonitor(*windowed)->GetId(), "Right");
}

// The game's code asks for the window's monitor everywhere; a test's window
// without a display gets the primary monitor's modes and areas.
TEST_F(DesktopTest, AWindowTheSystemDoesNotKnowIsOnThePrimaryMonitor) {
    // A test window has the handle kNoWindow, which the system does not know.
    const RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(*window);
    EXPECT_EQ(monitor->GetId(), "Primary");
    EXPECT_EQ(monitor->GetCurrentMode(), (VideoMode{1920, 1080, 32}));
}

TEST_F(DesktopTest, AFullScreenWindowKeepsAMonitorOfItsOwnAndNotTheOneItWasGiven) {
    // The caller's monitor is lent for the call: it is not counted, and it outlives the window.
    impl::MonitorWin32 right(right_);
    RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(&right, kMode, true, false, "Full");
    EXPECT_EQ(right.GetRefCount(), 0);

    // Placed again over the monitor the window keeps.
    window->SetVideoMode({1024, 768, 32}, true);
    EXPECT_EQ(PlatformWindow(*window).client, kRightBounds);
    window.Reset();
    // The caller's monitor is still usable after the window has gone.
    EXPECT_EQ(right.GetId(), "Right");
}

TEST_F(DesktopTest, WhileItLivesTheDesktopAnswersThePrimaryMonitorsMode) {
    // Before the desktop exists, the headless size is reported.
    EXPECT_EQ(GetPrimaryMonitorInfo().GetCurrentModeSize(), kHeadlessMonitorModeSize);
    Desktop::GetInstance();
    EXPECT_EQ(GetPrimaryMonitorInfo().GetCurrentModeSize(), (IntSize{1920, 1080}));
    // A change of the fake monitor shows at once, with no call on the desktop.
    fake_->ChangeMonitor(primary_,
                         {"Primary", {0, 0, 1280, 720}, {0, 0, 1280, 700}, {}, {1280, 720, 32, 60}});
    EXPECT_EQ(GetPrimaryMonitorInfo().GetCurrentModeSize(), (IntSize{1280, 720}));

    // Resetting the singletons removes the hook along with the desktop.
    ResetFrameworkSingletons();
    EXPECT_FALSE(GetPrimaryMonitorInfoHook().IsInstalled());
}

TEST_F(DesktopTest, AMonitorOfAnotherKindIsRefused) {
    const RefCounterPtr<Monitor> foreign = MakeRef<ForeignMonitor>();
    try {
        Desktop::GetInstance()->CreateNewWindow(foreign.Get(), kMode, false, false, "Blue Lagoon");
        FAIL() << "a foreign monitor was taken";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(),
                  "Invalid argument. Function DesktopWin32::CreateNewWindow(pParentMonitor).");
    }
}

TEST_F(DesktopTest, AWindowTheSystemRefusesIsAnError) {
    // The engine's class name is taken already, by a class whose procedure refuses every window.
    ASSERT_TRUE(host::win::RegisterClass("KOLone-Window_Blue_Lagoon", RefuseEveryWindow));
    try {
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon");
        FAIL() << "a refused window was made";
    } catch (const Exception& error) {
        EXPECT_EQ(error.GetMessage(), "Failed to create system window.");
    }
}

TEST_F(DesktopTest, TheWindowIsFoundByTheClassNameOfTheGameTitleWhileItIsThere) {
    EXPECT_EQ(impl::FindEngineWindow(), host::win::kNoWindow);
    // The window title plays no part in the lookup; the class name comes from the game title.
    RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Title");
    const host::win::WindowHandle handle = window->GetHandle();
    EXPECT_EQ(host::win::FindWindow("KOLone-Window_Blue_Lagoon"), handle);
    EXPECT_EQ(impl::FindEngineWindow(), handle);
    window.Reset();
    // Dropping the last reference destroys the system window, after which the lookup finds
    // nothing.
    EXPECT_FALSE(host::win::IsWindow(handle));
    EXPECT_EQ(impl::FindEngineWindow(), host::win::kNoWindow);
}

// The first instance of the game: opens its window, minimises it and waits until a
// second start has restored it and brought it to the front.
int RunFirstInstance(const std::filesystem::path& folder, int readyPipe) {
    // The folder is shared with the parent's driver, which is how the parent sees this window.
    auto driver = std::make_unique<host::win::FakeDriver>(folder);
    host::win::FakeDriver* fake = driver.get();
    fake->AddMonitor({"Primary", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {}, {1920, 1080, 32, 60}});
    host::win::StartDriver(std::move(driver));
    // Installed before the window is made, because the class name comes from the game title.
    const testing::FixedGameTitle title("Blue Lagoon");
    const RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon");
    // Minimised so that the parent's restore has a visible effect.
    host::win::ShowWindow(window->GetHandle(), host::win::SW_MINIMIZE);
    // Exit codes: 2 when signalling readiness fails, 1 when the 20 second wait runs out, and 0
    // once the window is restored and brought to the front.
    if (!host::win::testing::SignalReady(readyPipe)) {
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        PumpMessages(false, false);
        const auto platform = fake->GetWindow(window->GetHandle());
        // Both conditions are needed: the window is no longer minimised and at least one front
        // request has arrived.
        if (!platform->state.minimized && platform->frontRequests > 0) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 1;
}

TEST(DesktopWithoutDriver, IsAClearErrorRatherThanAnEmptyDesktop) {
    ASSERT_FALSE(host::win::IsDriverStarted());
    // Without a driver, asking for the desktop throws rather than returning a desktop with no
    // monitors.
    EXPECT_THROW(Desktop::GetInstance(), Exception);

    // Made while a driver ran, the desktop still refuses to answer once it has stopped.
    host::win::StartDriver(std::make_unique<host::win::FakeDriver>());
    Desktop* desktop = Desktop::GetInstance();
    // The desktop object survives the stop, but each of its calls below throws.
    host::win::StopDriver();
    EXPECT_THROW(desktop->GetMonitors(), Exception);
    EXPECT_THROW(desktop->GetPrimaryMonitor(), Exception);
    EXPECT_THROW(desktop->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon"), Exception);
}

TEST(SingleInstance, ASecondStartFindsTheWindowOfTheFirstAndBringsItBack) {
    testing::TemporaryFolder folder;
    const pid_t child = host::win::testing::StartChildUntilReady(
        [&folder](int readyPipe) { return RunFirstInstance(folder.Path(), readyPipe); });
    // A pid of 0 or less means the child did not start.
    ASSERT_GT(child, 0);

    // Shares the child's folder, so the child's window can be found from here.
    host::win::StartDriver(std::make_unique<host::win::FakeDriver>(folder.Path()));
    const testing::FixedGameTitle title("Blue Lagoon");
    const host::win::WindowHandle found = impl::FindEngineWindow();
    EXPECT_NE(found, host::win::kNoWindow);
    EXPECT_TRUE(host::win::ShowWindow(found, host::win::SW_RESTORE));
    EXPECT_TRUE(host::win::SetForegroundWindow(found));
    // If the window was not found, the child would wait out its 20 seconds, so it is killed to end
    // the test at once.
    if (found == host::win::kNoWindow) {
        kill(child, SIGKILL);
    }
    // An exit code of 0 confirms that the child saw both the restore and the front request.
    EXPECT_EQ(kol::testing::WaitForChildExit(child), 0);
    host::win::StopDriver();
}

}  // namespace
}  // namespace kol
