/*
 * Acts on an SDL window of this process as a separate X client would: each helper opens a
 * connection of its own to the server of DISPLAY, runs one request on the window's X id, and syncs
 * before closing.
 */
#include "host/win/testing/OtherXClient.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <functional>

namespace host::win::testing {

namespace {

bool ActOnWindow(SDL_Window* window, const std::function<void(Display*, ::Window)>& action) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // A null name opens the display named by DISPLAY, so the server sees a client other than
    // SDL's.
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) {
        return false;
    }
    action(other, info.info.x11.window);
    // Waits until the server has handled the request, so its effect is in place when the call
    // returns.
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

bool PaintFromAnotherClient(SDL_Window* window, const kol::IntRect& rect, std::uint32_t color) {
    return ActOnWindow(window, [&rect, color](Display* other, ::Window xWindow) {
        // A graphics context with default values; only its foreground is changed for the fill.
        GC context = XCreateGC(other, xWindow, 0, nullptr);
        XSetForeground(other, context, color);
        XFillRectangle(other, xWindow, context, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                       static_cast<unsigned>(rect.Height()));
        XFreeGC(other, context);
    });
}

bool ExposeFromAnotherClient(SDL_Window* window) {
    return ActOnWindow(
        window, [](Display* other, ::Window xWindow) { XClearArea(other, xWindow, 0, 0, 0, 0, True); });
}

}  // namespace host::win::testing
