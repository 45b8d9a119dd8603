#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/render/tests/TestScene.h"
#include "host/win/testing/XwdImage.h"

namespace kol::testing {

// Hears the system ask the window to repaint.
class PaintListener : public WindowEventSink {
public:
    explicit PaintListener(Window& window) : subscription_(window, this) {}

    void OnPaint(Window* /*window*/) override { ++paints; }

    int paints = 0;

private:
    EventSubscription subscription_;
};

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

    // The X window of the game's window, as xdotool finds it by its title.
    static std::string FindXWindowId() {
        std::string id;
        RunProgram({"timeout", "20", "xdotool", "search", "--sync", "--name", "^Ombrion Test$"}, &id);
        return std::to_string(std::strtoul(id.c_str(), nullptr, 10));
    }

    // What the X server shows in the window, read with xwd; an empty picture when it cannot be read.
    static Picture ReadWindowPicture() {
        const auto image = host::win::testing::XwdImage::CaptureWindow(FindXWindowId());
        if (!image) {
            return {};
        }
        Picture picture{image->Width(), image->Height(), 3, {}};
        picture.pixels.reserve(static_cast<size_t>(picture.width * picture.height * 3));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t pixel = image->Pixel(x, y);
                picture.pixels.insert(picture.pixels.end(),
                                      {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                       static_cast<uint8_t>(pixel)});
            }
        }
        return picture;
    }

    FixedGameTitle title_{"Ombrion Test"};
    RefCounterPtr<Window> window_;
};

}  // namespace kol::testing
