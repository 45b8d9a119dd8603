#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/core/base/Geometry.h"

namespace host::win::testing {

// What another client of the X server of DISPLAY does to an SDL window of this
// process, as a window manager's "kill" or xkill does it. Each answers false
// when it cannot reach the server or find the window.

// Destroys the window (XDestroyWindow).
bool DestroyFromAnotherClient(SDL_Window* window);
// Has the server close the connection of the window's client (XKillClient).
bool KillClientFromAnotherClient(SDL_Window* window);
// Fills a rectangle of the window's contents with a colour 0xRRGGBB (XFillRectangle), as
// a window passing over it leaves its picture: the window hears nothing of it.
bool PaintFromAnotherClient(SDL_Window* window, const kol::IntRect& rect, std::uint32_t color);
// Has the server send the window an expose of all of it (XClearArea), as when a window
// that covered it goes.
bool ExposeFromAnotherClient(SDL_Window* window);

}  // namespace host::win::testing
