/*
 * Checks that IsCheatChordHeld is true only when Control and the chord's C and H keys are all
 * down, in any press order, even with an extra key held, and false for a null keyboard.
 */
#include "game/modes/CheatChord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"

namespace Ombrion {
namespace {

TEST(CheatChordTest, HoldsOnlyWhenControlAndBothLettersAreDown) {
    struct Case {
        std::vector<kol::EngineKeyCode> held;
        bool chord;
    };
    constexpr kol::EngineKeyCode kC = kCheatChordKeyC;
    constexpr kol::EngineKeyCode kH = kCheatChordKeyH;
    // The key beside C.
    constexpr kol::EngineKeyCode kV = 52;
    // Alt in place of Control, a missing letter or no keys at all must not count as the chord.
    const Case cases[] = {
        {{kol::kKeyControl, kC, kH}, true},     {{kH, kC, kol::kKeyControl}, true},
        {{kol::kKeyControl, kC, kH, kV}, true}, {{kol::kKeyControl, kC}, false},
        {{kol::kKeyControl, kH}, false},        {{kC, kH}, false},
        {{kol::kKeyAlt, kC, kH}, false},        {{}, false},
    };
    for (const Case& c : cases) {
        // A fresh keyboard per case, so no key stays held from the case before.
        kol::KeyboardInputEventSource keyboard;
        std::string label;
        for (const kol::EngineKeyCode key : c.held) {
            keyboard.PressKey(key, false);
            label += std::to_string(key) + " ";
        }
        EXPECT_EQ(IsCheatChordHeld(&keyboard), c.chord) << label;
    }
    EXPECT_FALSE(IsCheatChordHeld(nullptr));
}

}  // namespace
}  // namespace Ombrion
