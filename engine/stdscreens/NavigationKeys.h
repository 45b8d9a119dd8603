#pragma once

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"

namespace kol {

// Either Enter key, through the code that follows both, while Alt is up:
// Alt+Enter belongs to the window.
inline bool IsConfirmKey(const KeyboardInputEventSource* sender, EngineKeyCode key) {
    return key == kKeyAnyEnter && (sender == nullptr || !sender->IsKeyDown(kKeyAlt));
}

}  // namespace kol
