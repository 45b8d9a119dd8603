#include "game/modes/CheatChord.h"

#include <algorithm>

namespace Ombrion {

bool IsCheatChordHeld(const kol::KeyboardInputEventSource* keyboard) {
    if (keyboard == nullptr) {
        return false;
    }
    return std::ranges::all_of(kCheatChordKeys,
                               [keyboard](kol::EngineKeyCode key) { return keyboard->IsKeyDown(key); });
}

}  // namespace Ombrion
