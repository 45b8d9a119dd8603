/*
 * Runs the engine against a private X server. One test drives a few frames of a real window with
 * the OpenGL renderer and checks updates, renders, presented frames, a posted key and the pixels
 * on screen. The other starts a separate loop program, stops it and checks the order of the lines
 * in its log. Both tests return early, and pass, when no X server can be started, so SetUp skips
 * building a context in that case and the test body checks again. The screen capture covers the
 * whole screen, so pixel reads are offset by the window's client origin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/testing/BackgroundScreen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/screens/tests/ScreenProbes.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"
#include "host/win/testing/ChildProcess.h"
#include "host/win/testing/XwdImage.h"

namespace kol {
namespace {

using host::win::testing::XwdImage;
using testing::BackgroundScreen;

constexpr Color kBlue{0, 0, 255, 255};

// The engine's own window and renderer on a private Xvfb: a windowed game
// that draws through OpenGL, which runs on Mesa's software rasteriser there.
class MainLoopXServerTest : public testing::SdlXServerTest {
protected:
    // The windowed, OpenGL-with-software-fallback settings are written before the context is made,
    // so they are in place when it is created. With no server, environment_ and context_ stay
    // empty and the test body must not use them.
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
        environment_->GetData().WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
            "<Renderer><UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL></Renderer></GameContext>");
        context_ = MakeRef<GameContext>();
        testing::KeepOpenGLDriversLoaded();
    }

    void TearDown() override {
        // Released in reverse order of creation: the context before the environment it was made
        // in, and both before the X server base is torn down.
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
};

TEST_F(MainLoopXServerTest, AFrameThroughTheRealWindowAndOpenGLDrawsPumpsUpdatesAndPresents) {
    if (!IsServerReady()) {
        return;
    }
    Renderer& renderer = *context_->GetRenderer();
    ASSERT_EQ(renderer.GetName(), "OpenGL");
    const RefCounterPtr<BackgroundScreen> root = MakeRef<BackgroundScreen>(context_, kBlue);
    root->SetActive(true);
    const RefCounterPtr<GameLoopRunner> runner = MakeRef<GameLoopRunner>(root);
    const host::win::WindowHandle handle = context_->GetWindow()->GetHandle();
    const host::win::LParam keyA = host::win::MakeKeyLParam({.scanCode = 0x1E});
    // Posted before the loop runs, so the window's queue already holds one key-down for the pump
    // of the first frames; the root screen's keys count is expected to be 1.
    ASSERT_TRUE(host::win::PostMessage(handle, host::win::WM_KEYDOWN, 'A', keyA));
    const int firstFrame = renderer.GetFrameNumber();

    // ShouldExit answers false on the first five asks and true on the sixth; the run is expected
    // to give six updates, six renders and six presented frames.
    testing::CountingCondition frames(5);
    runner->RunUntil(frames);
    EXPECT_EQ(root->updates, 6);
    EXPECT_EQ(root->renders, 6);
    EXPECT_EQ(renderer.GetFrameNumber(), firstFrame + 6);
    EXPECT_EQ(root->keys, 1);

    // The client area shows the background all over.
    host::win::Point origin{0, 0};
    ASSERT_TRUE(host::win::ClientToScreen(handle, origin));
    const VideoMode mode = context_->GetWindow()->GetVideoMode();
    const auto image = XwdImage::CaptureScreen();
    ASSERT_TRUE(image);
    // Samples the top-left corner, the centre and the bottom-right corner of the client area, each
    // shifted by the screen position of the client origin.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{mode.width / 2, mode.height / 2},
                               std::pair{mode.width - 1, mode.height - 1}}) {
        EXPECT_EQ(image->Pixel(origin.x + x, origin.y + y), 0x0000FFu) << x << ", " << y;
    }
}

// The lines of a text file.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    // A file that cannot be opened gives no lines, since getline fails at once.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(MainLoopProgram, SigtermEndsARunningGameLoopInOrder) {
    host::win::testing::PrivateXServer server;
    if (!server.Start()) {
        return;
    }
    const testing::TemporaryFolder folder;
    testing::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", folder.Path().c_str());
    const std::filesystem::path log = folder.File("loop.log");
    testing::BackgroundProgram program;
    // The program gets the log path as its argument and must answer "ready" within sixty seconds,
    // or the test stops here.
    ASSERT_EQ(program.StartUntilReady({KOL_LOOP_PROGRAM, log.string()}, std::chrono::seconds(60)), "ready");
    EXPECT_EQ(program.Stop(), 0);
    const std::vector<std::string> lines = ReadLines(log);
    // The close line splits the log: the started line must come before it, the returned line at or
    // after it, and the very last line must be the ended one.
    const auto closing = std::find(lines.begin(), lines.end(), "Window want to close.");
    ASSERT_NE(closing, lines.end());
    EXPECT_NE(std::find(lines.begin(), closing, "Main loop started."), closing);
    EXPECT_NE(std::find(closing, lines.end(), "Main loop returned."), lines.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Main loop ended.");
}

}  // namespace
}  // namespace kol
