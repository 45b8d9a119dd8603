#include "engine/render/GLRasterizerCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace kol::impl {
namespace {

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

bool IsAnyOf(const std::string& value, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), ToLower(value)) != names.end();
}

// Mesa's reading of a boolean variable: anything else leaves the default, false.
bool IsMesaTrue(const std::string& value) {
    return IsAnyOf(value, {"1", "y", "yes", "t", "true"});
}

bool IsSoftwareGalliumDriver(const std::string& name) {
    return IsAnyOf(name, {"llvmpipe", "softpipe", "swrast", "swr"});
}

}  // namespace

std::optional<std::string> GLRasterizerCheck::FindSoftwareRasterizer() const {
    // A vendor's GLX ignores Mesa's variables and draws on its GPU without DRI.
    if (signals_.display.vendorGlx) {
        return std::nullopt;
    }
    // GALLIUM_DRIVER only chooses among the software rasterisers once software is
    // asked for: alone it names the driver but decides nothing.
    if (IsMesaTrue(signals_.alwaysSoftware)) {
        return NameMesaRasterizer() + " (LIBGL_ALWAYS_SOFTWARE=" + signals_.alwaysSoftware + ")";
    }
    if (signals_.display.answered && !signals_.display.dri3 && !signals_.display.dri2) {
        return NameMesaRasterizer() + " (the X server offers neither DRI3 nor DRI2 nor a vendor GLX)";
    }
    if (!signals_.renderNode && !signals_.vendorDevice) {
        return NameMesaRasterizer() + " (no DRI render node in /dev/dri and no vendor GPU device)";
    }
    return std::nullopt;
}

std::optional<std::string> GLRasterizerCheck::FindSoftwareRasterizer(const std::string& rendererName) {
    static constexpr std::array<std::string_view, 5> kSoftwareNames = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"};
    const std::string name = ToLower(rendererName);
    const bool software =
        std::any_of(kSoftwareNames.begin(), kSoftwareNames.end(),
                    [&](std::string_view part) { return name.find(part) != std::string::npos; });
    if (!software) {
        return std::nullopt;
    }
    return "\"" + rendererName + "\"";
}

std::string GLRasterizerCheck::NameMesaRasterizer() const {
    if (IsSoftwareGalliumDriver(signals_.galliumDriver)) {
        return "Mesa's " + signals_.galliumDriver;
    }
    return "Mesa's software rasteriser";
}

}  // namespace kol::impl
