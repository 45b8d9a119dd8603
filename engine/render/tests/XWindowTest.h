#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Desktop.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/render/tests/TestScene.h"

namespace kol::testing {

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
