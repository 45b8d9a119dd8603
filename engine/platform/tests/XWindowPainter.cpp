/*
 * Fills an X window's whole area with one colour over a private display connection, flushing
 * before that connection closes, and reports whether the window was found.
 */
#include "engine/platform/tests/XWindowPainter.h"

#include <X11/Xlib.h>

namespace kol::testing {

bool PaintXWindow(unsigned long window, std::uint32_t color) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XWindowAttributes attributes{};
    // A zero id is refused before any server query.
    const bool found = window != 0 && XGetWindowAttributes(display, window, &attributes) != 0;
    if (found) {
        GC context = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, context, color);
        XFillRectangle(display, window, context, 0, 0, attributes.width, attributes.height);
        XFreeGC(display, context);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace kol::testing
