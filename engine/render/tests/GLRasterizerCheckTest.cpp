#include "engine/render/GLRasterizerCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/gl/DriverSignals.h"

namespace kol::impl {
namespace {

using host::gl::DisplayRendering;
using host::gl::DriverSignals;

// A machine with an AMD or Intel GPU under Xorg or Xwayland.
DriverSignals MesaOnAGPU() {
    DriverSignals signals;
    signals.renderNode = true;
    signals.display = {.answered = true, .dri3 = true, .dri2 = true};
    return signals;
}

// The proprietary NVIDIA driver under Xorg: its own GLX, no render node needed.
DriverSignals NvidiaDriver() {
    DriverSignals signals;
    signals.vendorDevice = true;
    signals.display = {.answered = true, .vendorGlx = true};
    return signals;
}

// Xvfb on a machine without a GPU.
DriverSignals XvfbWithoutGPU() {
    DriverSignals signals;
    signals.display = {.answered = true};
    return signals;
}

template <typename Change>
DriverSignals With(DriverSignals signals, Change change) {
    change(signals);
    return signals;
}

TEST(GLRasterizerCheckTest, TheSystemsSignalsShowOnlySoftwareAndLeaveTheRestToTheDriver) {
    const std::string noDirectRendering = " (the X server offers neither DRI3 nor DRI2 nor a vendor GLX)";
    const std::string noDevice = " (no DRI render node in /dev/dri and no vendor GPU device)";
    const struct {
        const char* what;
        DriverSignals signals;
        std::optional<std::string> software;
    } cases[] = {
        {"Mesa on a GPU", MesaOnAGPU(), std::nullopt},
        {"Mesa on a GPU with DRI2 only", With(MesaOnAGPU(), [](DriverSignals& s) { s.display.dri3 = false; }),
         std::nullopt},
        {"NVIDIA's driver", NvidiaDriver(), std::nullopt},
        {"Xvfb", XvfbWithoutGPU(), "Mesa's software rasteriser" + noDirectRendering},
        {"Xvfb on a machine with a GPU",
         With(XvfbWithoutGPU(), [](DriverSignals& s) { s.renderNode = true; }),
         "Mesa's software rasteriser" + noDirectRendering},
        {"Xvfb with GALLIUM_DRIVER naming the rasteriser",
         With(XvfbWithoutGPU(), [](DriverSignals& s) { s.galliumDriver = "softpipe"; }),
         "Mesa's softpipe" + noDirectRendering},
        {"LIBGL_ALWAYS_SOFTWARE=1 on a GPU",
         With(MesaOnAGPU(), [](DriverSignals& s) { s.alwaysSoftware = "1"; }),
         "Mesa's software rasteriser (LIBGL_ALWAYS_SOFTWARE=1)"},
        {"LIBGL_ALWAYS_SOFTWARE=true with GALLIUM_DRIVER=llvmpipe",
         With(MesaOnAGPU(),
              [](DriverSignals& s) {
                  s.alwaysSoftware = "true";
                  s.galliumDriver = "llvmpipe";
              }),
         "Mesa's llvmpipe (LIBGL_ALWAYS_SOFTWARE=true)"},
        // Mesa reads any other value as false.
        {"LIBGL_ALWAYS_SOFTWARE=0", With(MesaOnAGPU(), [](DriverSignals& s) { s.alwaysSoftware = "0"; }),
         std::nullopt},
        {"LIBGL_ALWAYS_SOFTWARE=maybe",
         With(MesaOnAGPU(), [](DriverSignals& s) { s.alwaysSoftware = "maybe"; }), std::nullopt},
        // GALLIUM_DRIVER alone does not take Mesa off the GPU.
        {"GALLIUM_DRIVER=llvmpipe on a GPU",
         With(MesaOnAGPU(), [](DriverSignals& s) { s.galliumDriver = "llvmpipe"; }), std::nullopt},
        // NVIDIA's GLX ignores Mesa's variables.
        {"LIBGL_ALWAYS_SOFTWARE=1 under NVIDIA's GLX",
         With(NvidiaDriver(), [](DriverSignals& s) { s.alwaysSoftware = "1"; }), std::nullopt},
        {"no GPU device under an X server with DRI3",
         With(MesaOnAGPU(), [](DriverSignals& s) { s.renderNode = false; }),
         "Mesa's software rasteriser" + noDevice},
        {"a vendor's device without a render node",
         With(MesaOnAGPU(),
              [](DriverSignals& s) {
                  s.renderNode = false;
                  s.vendorDevice = true;
              }),
         std::nullopt},
        // An X server that could not be asked proves nothing of its own.
        {"an X server that did not answer, on a GPU",
         With(MesaOnAGPU(), [](DriverSignals& s) { s.display = DisplayRendering{}; }), std::nullopt},
        {"an X server that did not answer, no GPU device",
         With(XvfbWithoutGPU(), [](DriverSignals& s) { s.display = DisplayRendering{}; }),
         "Mesa's software rasteriser" + noDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GLRasterizerCheck(c.signals).FindSoftwareRasterizer(), c.software);
    }
}

TEST(GLRasterizerCheckTest, TheDriversNameTellsSoftwareRasterisersFromGPUs) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"AMD Radeon RX 6800 (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"virgl (NVIDIA GeForce RTX 3060)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        const std::optional<std::string> software = GLRasterizerCheck::FindSoftwareRasterizer(c.renderer);
        EXPECT_EQ(software.has_value(), c.software);
        if (software) {
            EXPECT_EQ(*software, std::string("\"") + c.renderer + "\"");
        }
    }
}

}  // namespace
}  // namespace kol::impl
