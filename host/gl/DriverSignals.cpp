/*
 * Gathers what the system tells about the OpenGL driver without loading one: two environment
 * variables, device nodes under /dev and the X server's extension list. ReadDriverSignals runs
 * every probe once and fills DriverSignals from them. No probe fails outright: a missing or
 * unreadable device path reads as false, and an unreachable display leaves a DisplayRendering
 * whose answered stays false.
 */
#include "host/gl/DriverSignals.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host::gl {
namespace {

std::string ReadVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool HasRenderNode() {
    std::error_code error;
    // The error_code overloads keep a missing or unreadable /dev/dri from throwing; an error at
    // the start or while stepping ends the scan with false.
    for (std::filesystem::directory_iterator entry("/dev/dri", error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

bool HasVendorDevice() {
    std::error_code error;
    return std::filesystem::exists("/dev/nvidia0", error);
}

bool HasExtension(Display* display, const char* name) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

}  // namespace

DisplayRendering QueryDisplayRendering() {
    // A null name opens the display named by DISPLAY; with no server the default result is
    // returned, answered false.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    DisplayRendering rendering;
    rendering.answered = true;
    rendering.dri3 = HasExtension(display, "DRI3");
    rendering.dri2 = HasExtension(display, "DRI2");
    rendering.vendorGlx = HasExtension(display, "NV-GLX");
    XCloseDisplay(display);
    return rendering;
}

DriverSignals ReadDriverSignals() {
    DriverSignals signals;
    signals.alwaysSoftware = ReadVariable("LIBGL_ALWAYS_SOFTWARE");
    signals.galliumDriver = ReadVariable("GALLIUM_DRIVER");
    signals.renderNode = HasRenderNode();
    signals.vendorDevice = HasVendorDevice();
    signals.display = QueryDisplayRendering();
    return signals;
}

}  // namespace host::gl
