/*
 * Opens its own connection to the X server named by DISPLAY and reads the cursor image through
 * XFixes. It returns the width, the height, then width times height pixels. The result is empty
 * when the display cannot open or any XFixes step fails, and the connection is closed on every
 * path after it opens.
 */
#include "host/win/tests/ShownCursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstddef>

namespace host::win::testing {

std::vector<unsigned long> ReadShownCursorImage() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    std::vector<unsigned long> image;
    int eventBase = 0;
    int errorBase = 0;
    // The version a client supports must be told before its first request.
    int major = 1;
    int minor = 0;
    if (XFixesQueryExtension(display, &eventBase, &errorBase) &&
        XFixesQueryVersion(display, &major, &minor)) {
        if (XFixesCursorImage* cursor = XFixesGetCursorImage(display)) {
            // Widened to size_t before multiplying, so the pixel count is computed in the type the
            // insert range needs.
            const std::size_t count = std::size_t{cursor->width} * cursor->height;
            // The first two elements hold the width and the height; the pixels follow them.
            image = {cursor->width, cursor->height};
            image.insert(image.end(), cursor->pixels, cursor->pixels + count);
            // Releases the image XFixes allocated, only after its pixels have been copied out.
            XFree(cursor);
        }
    }
    XCloseDisplay(display);
    return image;
}

}  // namespace host::win::testing
