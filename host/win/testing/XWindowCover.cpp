/*
 * Makes the X server repaint the middle of a window. The decimal id is parsed and the default
 * display is opened. If the id names a window, a borderless override-redirect window is mapped
 * over the middle half of it, flushed, destroyed and flushed again, so the covered area is
 * exposed. Answers false when the display cannot be opened or no such window exists.
 */
#include "host/win/testing/XWindowCover.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace host::win::testing {

bool CoverXWindowForAMoment(const std::string& windowId) {
    // Text that is not a number gives 0, which is taken below as no window.
    const ::Window window = std::strtoul(windowId.c_str(), nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XWindowAttributes attributes{};
    const bool found = window != 0 && XGetWindowAttributes(display, window, &attributes) != 0;
    if (found) {
        const ::Window root = DefaultRootWindow(display);
        int x = 0;
        int y = 0;
        ::Window child = 0;
        // Turns the window's origin into root coordinates, so the cover lands over it even when
        // the window is nested in others.
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        XSetWindowAttributes settings{};
        settings.override_redirect = True;
        settings.background_pixel = 0x00FF00;
        // For an 800x600 window whose origin is at root (100, 50), the cover is 400x300 and sits
        // at (300, 200).
        const ::Window cover = XCreateWindow(
            display, root, x + attributes.width / 4, y + attributes.height / 4,
            static_cast<unsigned>(attributes.width / 2), static_cast<unsigned>(attributes.height / 2), 0,
            CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &settings);
        XMapRaised(display, cover);
        XClearWindow(display, cover);
        // Each XSync waits until the server has handled the requests, so the cover is really shown
        // before it is destroyed and really gone before the display closes.
        XSync(display, False);
        XDestroyWindow(display, cover);
        XSync(display, False);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace host::win::testing
