#pragma once

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"

namespace kol {

// The keys the standard screens answer.
inline constexpr EngineKeyCode kKeyEscape = 0;
inline constexpr EngineKeyCode kKeyAlt = 61;
inline constexpr EngineKeyCode kKeyInsert = 66;
inline constexpr EngineKeyCode kKeyDelete = 67;
inline constexpr EngineKeyCode kKeyUp = 74;
inline constexpr EngineKeyCode kKeyDown = 75;

// Either Enter key, through the code that follows both, while Alt is up:
// Alt+Enter belongs to the window.
inline bool IsConfirmKey(const KeyboardInputEventSource* sender, EngineKeyCode key) {
    return key == kKeyAnyEnter && (sender == nullptr || !sender->IsKeyDown(kKeyAlt));
}

}  // namespace kol
