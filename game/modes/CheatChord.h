#pragma once

#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/KeyboardInputEventSource.h"

namespace Ombrion {

// The keys held together that open the cheat input: Control, C and H.
inline constexpr kol::EngineKeyCode kCheatChordKeys[] = {kol::kKeyControl, 51, 42};

// Whether every key of the cheat chord is held on the keyboard; false without one.
bool IsCheatChordHeld(const kol::KeyboardInputEventSource* keyboard);

}  // namespace Ombrion
