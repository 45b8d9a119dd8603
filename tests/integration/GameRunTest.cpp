#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "engine/core/base/testing/ContinuousIntegration.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "host/win/testing/ChildProcess.h"
#include "tests/integration/GameProgram.h"

// The game started as a player starts it, on a fresh home folder.
namespace Ombrion::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool LogHas(const GameInstallation& installation, const std::string& text) {
    return installation.ReadLog().find(text) != std::string::npos;
}

class GameRun : public ::testing::Test {
protected:
    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    // Starts the game and waits for its window and for the log to say the text.
    bool StartUntil(GameProcess& game, const std::string& logText) const {
        if (!game.IsStarted()) {
            return false;
        }
        return WaitUntil(60s, [&] { return LogHas(installation_, logText); });
    }

    // Ends the run in order through the menu: Exit, then Yes.
    void ExitThroughMenu(const GameWindow& window) const;

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    GameInstallation installation_{Renderer::Software};
};

TEST_F(GameRun, AFreshStartShowsTheIntroThenTheMenu) {
    if (!serverReady_) {
        return;
    }
    GameProcess game(installation_.GetProgramPath());
    ASSERT_TRUE(StartUntil(game, "Showing the intro."));
    const GameWindow window;
    ASSERT_TRUE(window.IsFound());
    const kol::testing::Picture intro = window.CaptureSettled();
    // The 1024x768 desktop's mode, shrunk to leave room for a window frame.
    EXPECT_EQ(intro.width, 965);
    EXPECT_EQ(intro.height, 724);
    EXPECT_TRUE(HasNonBlackPixel(intro));
    kol::testing::WritePng("/tmp/intro.png", intro);

    window.PressKey("Escape");
    ASSERT_TRUE(WaitUntil(20s, [&] { return LogHas(installation_, "Showing the menu."); }));
    window.MovePointer(900, 100);
    kol::testing::WritePng("/tmp/menu.png", window.CaptureSettled());

    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(30s), 0);
    EXPECT_FALSE(fs::exists(installation_.GetGuardFile()));
    EXPECT_TRUE(LogHas(installation_, "Game safe run finished."));
}

}  // namespace
}  // namespace Ombrion::testing
