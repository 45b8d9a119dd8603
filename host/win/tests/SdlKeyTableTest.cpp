/*
 * Tests two parts of the host's SDL layer. The first walks a table of 94 SDL positional scancodes
 * and checks that MapSdlScancode returns, for each one, the scan code and extended flag listed
 * beside it. The second sets the environment through a ScopedEnvironment, with DISPLAY first given
 * as null and then as an empty string, and SDL_VIDEODRIVER asking for "offscreen". In both cases
 * MakeSdlDriver must throw the same message about the missing X display.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "host/win/Desktop.h"
#include "host/win/SdlKeyTable.h"

namespace host::win {
namespace {

// One expected row: the SDL scancode looked up, and the two values its mapping must return.
struct Position {
    SDL_Scancode scancode;
    // Scan codes repeat across rows. Left and right Ctrl are both 29, and keypad 7 and Home are
    // both 71, so this value alone does not tell keys apart.
    int scanCode;
    // Tells apart the rows that share a scan code, such as LCTRL (29, false) and RCTRL (29, true).
    bool extended;
};

// Every key position the engine knows, by SDL's positional scancode: the scan code and
// extended flag its key messages must carry.
constexpr Position kPositions[] = {
    {SDL_SCANCODE_ESCAPE, 1, false},
    {SDL_SCANCODE_F1, 59, false},
    {SDL_SCANCODE_F2, 60, false},
    {SDL_SCANCODE_F3, 61, false},
    {SDL_SCANCODE_F4, 62, false},
    {SDL_SCANCODE_F5, 63, false},
    {SDL_SCANCODE_F6, 64, false},
    {SDL_SCANCODE_F7, 65, false},
    {SDL_SCANCODE_F8, 66, false},
    {SDL_SCANCODE_GRAVE, 41, false},
    {SDL_SCANCODE_1, 2, false},
    {SDL_SCANCODE_2, 3, false},
    {SDL_SCANCODE_3, 4, false},
    {SDL_SCANCODE_4, 5, false},
    {SDL_SCANCODE_5, 6, false},
    {SDL_SCANCODE_6, 7, false},
    {SDL_SCANCODE_7, 8, false},
    {SDL_SCANCODE_8, 9, false},
    {SDL_SCANCODE_9, 10, false},
    {SDL_SCANCODE_0, 11, false},
    {SDL_SCANCODE_MINUS, 12, false},
    {SDL_SCANCODE_EQUALS, 13, false},
    {SDL_SCANCODE_BACKSPACE, 14, false},
    {SDL_SCANCODE_TAB, 15, false},
    {SDL_SCANCODE_Q, 16, false},
    {SDL_SCANCODE_W, 17, false},
    {SDL_SCANCODE_E, 18, false},
    {SDL_SCANCODE_R, 19, false},
    {SDL_SCANCODE_T, 20, false},
    {SDL_SCANCODE_Y, 21, false},
    {SDL_SCANCODE_U, 22, false},
    {SDL_SCANCODE_I, 23, false},
    {SDL_SCANCODE_O, 24, false},
    {SDL_SCANCODE_P, 25, false},
    {SDL_SCANCODE_LEFTBRACKET, 26, false},
    {SDL_SCANCODE_RIGHTBRACKET, 27, false},
    {SDL_SCANCODE_BACKSLASH, 43, false},
    {SDL_SCANCODE_A, 30, false},
    {SDL_SCANCODE_S, 31, false},
    {SDL_SCANCODE_D, 32, false},
    {SDL_SCANCODE_F, 33, false},
    {SDL_SCANCODE_G, 34, false},
    {SDL_SCANCODE_H, 35, false},
    {SDL_SCANCODE_J, 36, false},
    {SDL_SCANCODE_K, 37, false},
    {SDL_SCANCODE_L, 38, false},
    {SDL_SCANCODE_SEMICOLON, 39, false},
    {SDL_SCANCODE_APOSTROPHE, 40, false},
    {SDL_SCANCODE_RETURN, 28, false},
    {SDL_SCANCODE_Z, 44, false},
    {SDL_SCANCODE_X, 45, false},
    {SDL_SCANCODE_C, 46, false},
    {SDL_SCANCODE_V, 47, false},
    {SDL_SCANCODE_B, 48, false},
    {SDL_SCANCODE_N, 49, false},
    {SDL_SCANCODE_M, 50, false},
    {SDL_SCANCODE_COMMA, 51, false},
    {SDL_SCANCODE_PERIOD, 52, false},
    {SDL_SCANCODE_SLASH, 53, false},
    {SDL_SCANCODE_LSHIFT, 42, false},
    {SDL_SCANCODE_RSHIFT, 54, false},
    {SDL_SCANCODE_LCTRL, 29, false},
    {SDL_SCANCODE_RCTRL, 29, true},
    {SDL_SCANCODE_LALT, 56, false},
    {SDL_SCANCODE_RALT, 56, true},
    {SDL_SCANCODE_SPACE, 57, false},
    {SDL_SCANCODE_PRINTSCREEN, 55, true},
    {SDL_SCANCODE_PAUSE, 69, false},
    {SDL_SCANCODE_INSERT, 82, true},
    {SDL_SCANCODE_DELETE, 83, true},
    {SDL_SCANCODE_PAGEUP, 73, true},
    {SDL_SCANCODE_PAGEDOWN, 81, true},
    {SDL_SCANCODE_HOME, 71, true},
    {SDL_SCANCODE_END, 79, true},
    {SDL_SCANCODE_LEFT, 75, true},
    {SDL_SCANCODE_RIGHT, 77, true},
    {SDL_SCANCODE_UP, 72, true},
    {SDL_SCANCODE_DOWN, 80, true},
    {SDL_SCANCODE_KP_DIVIDE, 53, true},
    {SDL_SCANCODE_KP_MULTIPLY, 55, false},
    {SDL_SCANCODE_KP_MINUS, 74, false},
    {SDL_SCANCODE_KP_7, 71, false},
    {SDL_SCANCODE_KP_8, 72, false},
    {SDL_SCANCODE_KP_9, 73, false},
    {SDL_SCANCODE_KP_PLUS, 78, false},
    {SDL_SCANCODE_KP_4, 75, false},
    {SDL_SCANCODE_KP_5, 76, false},
    {SDL_SCANCODE_KP_6, 77, false},
    {SDL_SCANCODE_KP_1, 79, false},
    {SDL_SCANCODE_KP_2, 80, false},
    {SDL_SCANCODE_KP_3, 81, false},
    {SDL_SCANCODE_KP_ENTER, 28, true},
    {SDL_SCANCODE_KP_0, 82, false},
    {SDL_SCANCODE_KP_PERIOD, 83, false},
};

TEST(SdlKeyTable, EveryKeyPositionOfTheEngineGetsItsScanCodeAndExtendedFlag) {
    // Guards the table itself: adding or dropping a row without changing the 94 fails here, before
    // any lookup.
    ASSERT_EQ(std::size(kPositions), 94u);
    for (const Position& position : kPositions) {
        const auto code = MapSdlScancode(position.scancode);
        // Stops at the first scancode that has no mapping, so the dereferences below never run on
        // an empty result. The message prints the scancode as an integer.
        ASSERT_TRUE(code.has_value()) << "scancode " << int{position.scancode};
        // EXPECT rather than ASSERT, so both mismatches of one row are reported.
        EXPECT_EQ(code->scanCode, position.scanCode) << "scancode " << int{position.scancode};
        EXPECT_EQ(code->extended, position.extended) << "scancode " << int{position.scancode};
    }
}

// The refusal must not depend on the video driver asked for: offscreen is requested, yet the
// missing display still decides.
TEST(SdlDriver, WithoutAnXDisplayTheDriverRefusesToStartWhateverTheVideoDriverAsked) {
    kol::testing::ScopedEnvironment environment;
    // Null for DISPLAY is the first case. The empty string set on the later line is the second,
    // and both must give the identical message.
    environment.Set("DISPLAY", nullptr);
    environment.Set("SDL_VIDEODRIVER", "offscreen");
    // ThrownMessage runs the lambda and yields the text of what it throws, which must match
    // exactly.
    EXPECT_EQ(kol::testing::ThrownMessage([] { MakeSdlDriver(); }),
              "Failed to start the SDL video driver: there is no X display (DISPLAY is empty).");
    environment.Set("DISPLAY", "");
    EXPECT_EQ(kol::testing::ThrownMessage([] { MakeSdlDriver(); }),
              "Failed to start the SDL video driver: there is no X display (DISPLAY is empty).");
}

}  // namespace
}  // namespace host::win
