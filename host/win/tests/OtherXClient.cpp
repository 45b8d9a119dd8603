/*
 * Acts on an SDL window of this process through a second, separate connection to its X server,
 * opened and closed around a single request.
 */
#include "host/win/tests/OtherXClient.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <functional>

namespace host::win::testing {

namespace {

bool ActOnWindow(SDL_Window* window, const std::function<void(Display*, ::Window)>& action) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only an X11 window can be reached this way. SDL_VERSION fills in the version that
    // SDL_GetWindowWMInfo needs before it will answer.
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // This is a new connection to the display named in DISPLAY, so the server sees the request
    // come from another client.
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) {
        return false;
    }
    action(other, info.info.x11.window);
    // XSync waits until the server has handled the request, so it has taken effect before the
    // function returns true.
    XSync(other, False);
    XCloseDisplay(other);
    return true;
}

}  // namespace

bool DestroyFromAnotherClient(SDL_Window* window) {
    return ActOnWindow(window, [](Display* other, ::Window xWindow) { XDestroyWindow(other, xWindow); });
}

bool KillClientFromAnotherClient(SDL_Window* window) {
    return ActOnWindow(window, [](Display* other, ::Window xWindow) { XKillClient(other, xWindow); });
}

}  // namespace host::win::testing
