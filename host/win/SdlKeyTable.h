#pragma once

#include <SDL2/SDL_scancode.h>

#include <optional>

namespace host::win {

// How the key messages name a physical key: its virtual-key code, and its scan code
// with the extended flag as a PC keyboard reports them.
struct KeyCode {
    int virtualKey = 0;
    int scanCode = 0;
    bool extended = false;
};

// None for keys that produce no key messages.
std::optional<KeyCode> MapSdlScancode(SDL_Scancode scancode);

}  // namespace host::win
