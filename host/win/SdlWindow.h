#pragma once

#include <SDL2/SDL.h>

#include "host/win/Types.h"

namespace host::win {

// The SDL window behind a window, for the stand-ins that draw into it (host/gl).
// Null when the SDL driver does not run, for a child window and for a gone window.
// Called on the driver's thread.
SDL_Window* GetSdlWindow(WindowHandle window);

}  // namespace host::win
