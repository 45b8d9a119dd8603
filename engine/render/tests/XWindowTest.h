#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Desktop.h"
#include "engine/platform/testing/FixedGameTitle.h"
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

    FixedGameTitle title_{"Ombrion Test"};
    RefCounterPtr<Window> window_;
};

}  // namespace kol::testing
