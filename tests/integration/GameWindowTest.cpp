#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "host/win/testing/ChildProcess.h"
#include "tests/fixture/GameProgram.h"

// A wait for a picture that does not come ends the test with a message that
// names the picture and says how far the window's last picture was from it.
namespace Ombrion::testing {
namespace {

using namespace std::chrono_literals;

class GameWindowWaits : public ::testing::Test {
protected:
    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    GameInstallation installation_{Renderer::Software};
};

// The menu never turns black: the wait for that picture fails, naming it and
// how far the window's last picture was from it.
TEST_F(GameWindowWaits, APictureThatDoesNotComeThrowsItsNameAndTheDifference) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess game(installation_.GetProgramPath());
    GameWindow window;
    ASSERT_NO_FATAL_FAILURE(StartToMenu(installation_, game, window));
    const kol::testing::Picture menu = window.CaptureSettled();
    ASSERT_FALSE(menu.pixels.empty());
    kol::testing::Picture black = menu;
    std::fill(black.pixels.begin(), black.pixels.end(), uint8_t{0});

    try {
        window.WaitForPicture(black, {.channelDistance = 8}, 2s, "an all-black window");
        ADD_FAILURE() << "The wait answered a picture that is not the expected one";
    } catch (const WaitTimeout& timeout) {
        const std::string message = timeout.what();
        EXPECT_TRUE(message.starts_with("an all-black window did not come within 2 s: ")) << message;
        EXPECT_NE(message.find("pixels that differ by more than 8"), std::string::npos) << message;
    }
    // The menu itself is there at once.
    EXPECT_EQ(window.WaitForPicture(menu, {}, 2s).pixels, menu.pixels);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitForExit(GetStepTimeout()), 0);
}

}  // namespace
}  // namespace Ombrion::testing
