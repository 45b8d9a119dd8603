/*
 * Checks how PumpMessages drains the host message queue by registering a window class whose
 * procedure records the wParam of each kUserMessage in the order it is dispatched. A quit message
 * posted among them shows where a pump returns, and a second thread shows the waiting case. SetUp
 * starts a fresh fake driver, then registers the class, then creates the window, and TearDown
 * stops the driver, so every test gets an empty queue.
 */
#include "engine/platform/MessagePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {
namespace {

// Window class registered in SetUp; RecordUserMessages is its window procedure.
constexpr const char* kClass = "KOLone-Window_Pump_Test";
// The only message whose wParam RecordUserMessages records.
constexpr std::uint32_t kUserMessage = 0x0400;

// The window procedure is a free function with no test object to write to, so it records here;
// SetUp clears it before each test.
std::vector<host::win::WParam> dispatched;

// Records only kUserMessage and passes every message, that one included, on to DefWindowProc, so
// the window's other messages get the default handling.
host::win::LResult RecordUserMessages(host::win::WindowHandle window, std::uint32_t message,
                                      host::win::WParam wParam, host::win::LParam lParam) {
    if (message == kUserMessage) {
        dispatched.push_back(wParam);
    }
    return host::win::DefWindowProc(window, message, wParam, lParam);
}

class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatched.clear();
        host::win::StartDriver(std::make_unique<host::win::FakeDriver>());
        ASSERT_TRUE(host::win::RegisterClass(kClass, RecordUserMessages));
        window_ = host::win::CreateWindow(kClass, "Pump", host::win::WindowStyle::Captioned,
                                          IntRect{0, 0, 640, 480}, nullptr);
        ASSERT_NE(window_, host::win::kNoWindow);
    }

    void TearDown() override { host::win::StopDriver(); }

    host::win::WindowHandle window_ = host::win::kNoWindow;
};

TEST_F(MessagePumpTest, WithoutWaitingItDispatchesWhatIsQueuedAndStopsAtAQuitMessage) {
    // With nothing queued, a pump that is not allowed to wait returns at once and dispatches
    // nothing.
    PumpMessages(false, false);
    EXPECT_TRUE(dispatched.empty());

    host::win::PostMessage(window_, kUserMessage, 1, 0);
    host::win::PostMessage(window_, kUserMessage, 2, 0);
    // The quit message goes to kNoWindow rather than to the test window, and it sits between the
    // second and third user messages.
    host::win::PostMessage(host::win::kNoWindow, host::win::WM_QUIT, 0, 0);
    host::win::PostMessage(window_, kUserMessage, 3, 0);
    // A loop that may wait is only asked to wait when its window is inactive.
    PumpMessages(true, false);
    // The pump stops at the quit message without dispatching it, so message 3 stays queued for the
    // next call.
    EXPECT_EQ(dispatched, (std::vector<host::win::WParam>{1, 2}));
    PumpMessages(false, true);
    EXPECT_EQ(dispatched, (std::vector<host::win::WParam>{1, 2, 3}));
}

TEST_F(MessagePumpTest, WaitingDispatchesOneMessageOnceItComes) {
    // The thread posts only after a 50 ms delay, so the pump below has to block until the first
    // message arrives.
    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host::win::PostMessage(window_, kUserMessage, 7, 0);
        host::win::PostMessage(window_, kUserMessage, 8, 0);
    });
    PumpMessages(true, true);
    poster.join();
    // The waiting pump returned after dispatching 7, leaving 8 queued even though both were
    // posted.
    EXPECT_EQ(dispatched, std::vector<host::win::WParam>{7});
    // Message 8 is already queued, so this call dispatches it without blocking.
    PumpMessages(true, true);
    EXPECT_EQ(dispatched, (std::vector<host::win::WParam>{7, 8}));
}

TEST_F(MessagePumpTest, WaitingEndsWithoutDispatchAtAQuitMessage) {
    host::win::PostMessage(host::win::kNoWindow, host::win::WM_QUIT, 0, 0);
    host::win::PostMessage(window_, kUserMessage, 1, 0);
    // The quit message comes first, so this call returns without dispatching anything, and message
    // 1 stays queued.
    PumpMessages(true, true);
    EXPECT_TRUE(dispatched.empty());
    PumpMessages(true, true);
    EXPECT_EQ(dispatched, std::vector<host::win::WParam>{1});
}

}  // namespace
}  // namespace kol
