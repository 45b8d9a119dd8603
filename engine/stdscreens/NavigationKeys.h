#pragma once

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"

namespace kol {

// The keys by which the player moves through lists and answers popups.
inline constexpr EngineKeyCode kKeyEscape = 0;
inline constexpr EngineKeyCode kKeyAlt = 61;
inline constexpr EngineKeyCode kKeyInsert = 66;
inline constexpr EngineKeyCode kKeyDelete = 67;
inline constexpr EngineKeyCode kKeyHome = 70;
inline constexpr EngineKeyCode kKeyEnd = 71;
inline constexpr EngineKeyCode kKeyLeft = 72;
inline constexpr EngineKeyCode kKeyRight = 73;
inline constexpr EngineKeyCode kKeyUp = 74;
inline constexpr EngineKeyCode kKeyDown = 75;

// Either Enter key, through the code that follows both, while Alt is up:
// Alt+Enter belongs to the window.
inline bool IsConfirmKey(const KeyboardInputEventSource* sender, EngineKeyCode key) {
    return key == kKeyAnyEnter && (sender == nullptr || !sender->IsKeyDown(kKeyAlt));
}

}  // namespace kol
