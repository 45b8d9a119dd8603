#pragma once

namespace kol {

// The engine's key codes, 0 to 93: each names a physical key position, not a character
// (impl::ScanCodeTable).
using EngineKeyCode = int;

inline constexpr EngineKeyCode kEngineKeyCount = 94;
inline constexpr EngineKeyCode kKeyEnter = 48;
inline constexpr EngineKeyCode kKeyPadEnter = 89;
// Sent right after the own code of either Enter key.
inline constexpr EngineKeyCode kKeyAnyEnter = 93;

}  // namespace kol
