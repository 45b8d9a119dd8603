#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/Window.h"
#include "host/win/Desktop.h"
#include "host/win/testing/ChildProcess.h"

namespace kol::testing {

// The SDL driver started on a private Xvfb, for the tests that open the game's window under X.
class SdlXServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Start()) {
            return;
        }
        // The window's class is registered for the single-instance lookup in a folder of this test.
        environment_.Set("XDG_RUNTIME_DIR", runtimeFolder_.Path().c_str());
        host::win::StartDriver(host::win::MakeSdlDriver());
        serverReady_ = true;
    }

    // False when SetUp ended early, the X server not up: the test is skipped, or failed with CI set.
    bool IsServerReady() const { return serverReady_; }

    void TearDown() override {
        ResetFrameworkSingletons();
        if (host::win::IsDriverStarted()) {
            host::win::StopDriver();
        }
    }

    // Pumps the messages as the main loop does until the condition holds; false after five seconds.
    static bool PumpUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            PumpMessages(false, false);
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Gives the window the focus, as a player's click would; xdotool finds it
    // by its whole title, read as a regular expression.
    static void FocusWindow(const Window& window) {
        std::string title;
        for (const char character : window.GetTitle()) {
            if (std::string_view(R"(\^$.|?*+()[]{})").find(character) != std::string_view::npos) {
                title += '\\';
            }
            title += character;
        }
        ASSERT_EQ(RunProgram({"timeout", "20", "xdotool", "search", "--sync", "--name", "^" + title + "$",
                              "windowfocus", "--sync", "%1"}),
                  0);
        ASSERT_TRUE(PumpUntil([&] { return window.IsActive(); }));
    }

    host::win::testing::PrivateXServer server_;
    TemporaryFolder runtimeFolder_;
    ScopedEnvironment environment_;
    bool serverReady_ = false;
};

}  // namespace kol::testing
