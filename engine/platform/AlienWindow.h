#pragma once

#include "engine/platform/Window.h"

namespace kol {

// The engine's window over a window that belongs to a host program: the engine draws
// into it and reads its input, but neither owns nor reshapes it.
class AlienWindow : public Window {};

}  // namespace kol
