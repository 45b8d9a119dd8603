#pragma once

namespace kol {

// The engine's key codes, 0 to 93: each names a physical key position, not a character
// (impl::ScanCodeTable).
using EngineKeyCode = int;

inline constexpr EngineKeyCode kEngineKeyCount = 94;

// The keys the engine and its screens answer by name.
inline constexpr EngineKeyCode kKeyEscape = 0;
inline constexpr EngineKeyCode kKeyF5 = 5;
inline constexpr EngineKeyCode kKeyBackspace = 22;
inline constexpr EngineKeyCode kKeyEnter = 48;
inline constexpr EngineKeyCode kKeyShift = 59;
inline constexpr EngineKeyCode kKeyControl = 60;
inline constexpr EngineKeyCode kKeyAlt = 61;
inline constexpr EngineKeyCode kKeySpace = 63;
inline constexpr EngineKeyCode kKeyInsert = 66;
inline constexpr EngineKeyCode kKeyDelete = 67;
inline constexpr EngineKeyCode kKeyPageUp = 68;
inline constexpr EngineKeyCode kKeyPageDown = 69;
inline constexpr EngineKeyCode kKeyHome = 70;
inline constexpr EngineKeyCode kKeyEnd = 71;
inline constexpr EngineKeyCode kKeyLeft = 72;
inline constexpr EngineKeyCode kKeyRight = 73;
inline constexpr EngineKeyCode kKeyUp = 74;
inline constexpr EngineKeyCode kKeyDown = 75;
inline constexpr EngineKeyCode kKeyPadEnter = 89;
// Sent right after the own code of either Enter key.
inline constexpr EngineKeyCode kKeyAnyEnter = 93;

}  // namespace kol
