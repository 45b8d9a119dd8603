#pragma once

#include <string>

// What the system tells about the OpenGL driver it would load, read without
// loading one: the variables that steer Mesa, the GPU device nodes and what the
// X server offers for direct rendering.
namespace host::gl {

// What the X server named by DISPLAY offers OpenGL clients.
struct DisplayRendering {
    // False when the server could not be asked; the other fields are then false too.
    bool answered = false;
    bool dri3 = false;
    bool dri2 = false;
    // A GPU vendor's own GLX (NVIDIA's "NV-GLX"), which draws without DRI.
    bool vendorGlx = false;

    friend bool operator==(const DisplayRendering&, const DisplayRendering&) = default;
};

struct DriverSignals {
    // The values of LIBGL_ALWAYS_SOFTWARE and GALLIUM_DRIVER; empty when unset.
    std::string alwaysSoftware;
    std::string galliumDriver;
    // A DRI render node (/dev/dri/renderD*): a GPU that Mesa can draw on.
    bool renderNode = false;
    // A GPU device of a vendor's own driver (/dev/nvidia0 and the like).
    bool vendorDevice = false;
    DisplayRendering display;
};

// Asks the X server over a connection of its own, closed before the answer.
DisplayRendering QueryDisplayRendering();

// Reads every signal of the system.
DriverSignals ReadDriverSignals();

}  // namespace host::gl
