#pragma once

#include <SDL2/SDL.h>

namespace host::win::testing {

// What another client of the X server of DISPLAY does to an SDL window of this
// process, as a window manager's "kill" or xkill does it. Each answers false
// when it cannot reach the server or find the window.

// Destroys the window (XDestroyWindow).
bool DestroyFromAnotherClient(SDL_Window* window);
// Has the server close the connection of the window's client (XKillClient).
bool KillClientFromAnotherClient(SDL_Window* window);

}  // namespace host::win::testing
