#pragma once

#include <string>

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/stdscreens/ScreenManager.h"

namespace Ombrion {

// The engine codes of the chord's letter keys, by their places on the PC keyboard.
inline constexpr kol::EngineKeyCode kCheatChordKeyC = 51;
inline constexpr kol::EngineKeyCode kCheatChordKeyH = 42;
// The keys held together that open the cheat input, on the levels and on
// every other screen that offers it.
inline constexpr kol::EngineKeyCode kCheatChordKeys[] = {kol::kKeyControl, kCheatChordKeyC, kCheatChordKeyH};

// Whether every key of the cheat chord is held on the keyboard; false without one.
bool IsCheatChordHeld(const kol::KeyboardInputEventSource* keyboard);

// The command typed into the engine's cheat input, run modally over the
// manager's screens, in lower case. Cheats are a developer's tool: without
// the "debug" switch nothing opens, whatever else the engine would accept,
// and the answer is empty, as it is for a cancelled input.
std::string RunDebugCheatInput(kol::ScreenManager& manager);

}  // namespace Ombrion
