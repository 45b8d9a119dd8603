#pragma once

#include <optional>
#include <string>

#include "host/gl/DriverSignals.h"

namespace kol::impl {

// Whether OpenGL would run on a software rasteriser (Mesa's llvmpipe, softpipe or
// swrast), which draws more slowly than the software Direct3D 8 device and holds
// far more memory. The system's signals come first: the driver's own name costs a
// context, which loads the driver. They only ever show software; where they leave
// it open, and wherever a vendor's driver may be at work, the driver's name decides.
class GLRasterizerCheck {
public:
    explicit GLRasterizerCheck(host::gl::DriverSignals signals) : signals_(std::move(signals)) {}

    // The software rasteriser the signals show, with the reason, as in "Mesa's
    // software rasteriser (the X server offers neither DRI3 nor DRI2 nor a vendor
    // GLX)"; none when the driver must be asked.
    std::optional<std::string> FindSoftwareRasterizer() const;

    // The driver's GL_RENDERER, quoted, when it names a software rasteriser; none otherwise.
    static std::optional<std::string> FindSoftwareRasterizer(const std::string& rendererName);

private:
    std::string NameMesaRasterizer() const;

    host::gl::DriverSignals signals_;
};

}  // namespace kol::impl
