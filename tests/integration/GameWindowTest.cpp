#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "tests/fixture/GameProgramTest.h"

// A wait for a picture that does not come ends the test with a message that
// names the picture and says how far the window's last picture was from it.
namespace Ombrion::testing {
namespace {

using namespace std::chrono_literals;

using GameWindowWaits = GameProgramTest;

// The menu never turns black: the wait for that picture fails, naming it and
// how far the window's last picture was from it.
TEST_F(GameWindowWaits, APictureThatDoesNotComeThrowsItsNameAndTheDifference) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    const GameWindow& window = Window();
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
    Game().Signal(SIGTERM);
    EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0);
}

}  // namespace
}  // namespace Ombrion::testing
