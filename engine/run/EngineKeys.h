#pragma once

#include "engine/platform/EngineKeyCode.h"

namespace kol::impl {

// The engine keys the run answers.
inline constexpr EngineKeyCode kKeyF5 = 5;
inline constexpr EngineKeyCode kKeyControl = 60;
inline constexpr EngineKeyCode kKeyAlt = 61;

}  // namespace kol::impl
