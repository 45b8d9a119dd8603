/*
 * Two helpers share a keyboard chord: one checks whether the chord is held, the other opens the
 * engine's cheat input only under the debug switch.
 */
#include "game/modes/CheatChord.h"

#include <algorithm>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/stdscreens/TextInputPopup.h"

namespace Ombrion {

bool IsCheatChordHeld(const kol::KeyboardInputEventSource* keyboard) {
    if (keyboard == nullptr) {
        return false;
    }
    // True only while Control, C and H are all down together; releasing any one key makes it
    // false.
    return std::ranges::all_of(kCheatChordKeys,
                               [keyboard](kol::EngineKeyCode key) { return keyboard->IsKeyDown(key); });
}

std::string RunDebugCheatInput(kol::ScreenManager& manager) {
    // Without the switch the answer is an empty string, which callers take to mean no command.
    if (!kol::IsDebugSwitchOn()) {
        return {};
    }
    return kol::RunCheatInputPopup(manager);
}

}  // namespace Ombrion
