#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <string>

#include "engine/platform/Desktop.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/tests/TestScene.h"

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
// driver; skipped where Xvfb does not come up (failed with CI set).
class XWindowTest : public SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        window_ =
            Desktop::GetInstance()->CreateNewWindow(nullptr, kTestSceneMode, false, false, "Ombrion Test");
    }

    void TearDown() override {
        window_.Reset();
        SdlXServerTest::TearDown();
    }

    class TestTitle : public GameTitleProvider {
    public:
        std::string GetGameTitle() const override { return "Ombrion Test"; }

    private:
        ScopedHook<const GameTitleProvider> installation_{GetGameTitleProviderHook(), *this};
    };

    TestTitle title_;
    RefCounterPtr<Window> window_;
};

}  // namespace kol::testing
