#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/MessagePump.h"
#include "engine/render/tests/TestScene.h"
#include "host/win/Desktop.h"
#include "host/win/testing/ChildProcess.h"

namespace kol::testing {

// Mesa keeps some state of a display until the process ends. Its driver is
// kept loaded to the end, so that the leak checker can name it (the
// suppressions of host/win) rather than report unnamed addresses.
inline void KeepOpenGLDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libGLX_mesa") != std::string::npos ||
                name.find("libgallium") != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// A game window of the test scene's mode on a private Xvfb through the SDL
// driver; skipped where Xvfb cannot start.
class XWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Start()) {
            GTEST_SKIP() << "Xvfb cannot be started";
        }
        environment_.Set("XDG_RUNTIME_DIR", runtimeFolder_.Path().c_str());
        host::win::StartDriver(host::win::MakeSdlDriver());
        window_ =
            Desktop::GetInstance()->CreateNewWindow(nullptr, kTestSceneMode, false, false, "Ombrion Test");
    }

    void TearDown() override {
        window_.Reset();
        ResetFrameworkSingletons();
        if (host::win::IsDriverStarted()) {
            host::win::StopDriver();
        }
    }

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

    class TestTitle : public GameTitleProvider {
    public:
        std::string GetGameTitle() const override { return "Ombrion Test"; }

    private:
        ScopedHook<const GameTitleProvider> installation_{GetGameTitleProviderHook(), *this};
    };

    host::win::testing::PrivateXServer server_;
    TemporaryFolder runtimeFolder_;
    ScopedEnvironment environment_;
    TestTitle title_;
    RefCounterPtr<Window> window_;
};

}  // namespace kol::testing
