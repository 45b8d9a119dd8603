// A ".pyro" particle drawn through the Direct3D 8 back end over the software
// device, which reads vertex colours blue first: the library's colour words
// must come out in the device's own order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/media/PyroParticleEffectsFile.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXRenderer.h"
#include "host/particles/testing/PyroBytes.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol {
namespace {

using host::particles::testing::PyroBytes;

// The back buffer is 64 by 48, so the particle placed at (32, 24) sits at its centre, and the
// probe at (2, 2) lies well outside a particle of size 20.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The back buffer's pixel as R, G, B.
std::array<uint8_t, 3> ReadPixel(host::d3d8::IDirect3DDevice8& device, int x, int y) {
    host::d3d8::IDirect3DSurface8* back = nullptr;
    device.GetBackBuffer(0, host::d3d8::D3DBACKBUFFER_TYPE_MONO, &back);
    host::d3d8::D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, host::d3d8::D3DLOCK_READONLY);
    // Each pixel takes 4 bytes and rows are locked.Pitch apart, so (32, 24) is read at 24 * Pitch
    // + 128.
    const auto* pixel =
        static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch + x * 4;
    // The bytes are stored blue first, so they are reversed here and callers can compare against
    // plain R, G, B.
    const std::array<uint8_t, 3> rgb = {pixel[2], pixel[1], pixel[0]};
    back->UnlockRect();
    back->Release();
    return rgb;
}

// One still particle of size 20 in the colour, living ten seconds.
std::string OneParticle(float red, float green, float blue) {
    PyroBytes::Layer layer;
    layer.emitLength = 0.5f;
    // There are eleven curve pairs; only those set below differ from the default pair.
    layer.curvePairs.resize(11);
    layer.curvePairs[0] = PyroBytes::ConstantPair(2.0f, 0.0f);
    layer.curvePairs[1] = PyroBytes::ConstantPair(10.0f, 0.0f);
    layer.curvePairs[4] = PyroBytes::ConstantPair(20.0f, 0.0f);
    // Red and green share one pair, and blue shares the next with 1.0, so the three channels come
    // from two pairs.
    layer.curvePairs[6] = PyroBytes::ConstantPair(red, green);
    layer.curvePairs[7] = PyroBytes::ConstantPair(blue, 1.0f);
    PyroBytes file;
    // The emitter is named "E" because the test fetches it by that name with CreateEmitterByName.
    file.Header().EmptyScene().Count(0).Count(1).Emitter("E", {PyroBytes::LayerRecord(layer)}).Trailer();
    return file.bytes;
}

class PyroSoftwareDeviceTest : public ::testing::Test {
protected:
    // The fake driver and its monitor must exist, and the video mode must be set, before the
    // DXRenderer is built over the window.
    PyroSoftwareDeviceTest() {
        const host::win::DisplayMode display{1280, 1024, 32, 60};
        auto driver = std::make_unique<host::win::FakeDriver>();
        driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {display}, display});
        host::win::StartDriver(std::move(driver));
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
        window->SetVideoMode({kWidth, kHeight, 32}, false);
        renderer = MakeRef<impl::DXRenderer>(RefCounterPtr<Window>(window), false);
    }
    // Tear-down reverses set-up: the renderer is dropped while the fake driver still runs, and the
    // driver is stopped last.
    ~PyroSoftwareDeviceTest() override {
        renderer.Reset();
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    kol::testing::TemporaryFolder folder;
    RefCounterPtr<kol::testing::TestWindow> window = MakeRef<kol::testing::TestWindow>();
    RefCounterPtr<impl::DXRenderer> renderer;
};

TEST_F(PyroSoftwareDeviceTest, ParticlesShowTheirTrueColours) {
    const struct {
        float red, green, blue;
        std::array<uint8_t, 3> shown;
    } cases[] = {{1, 0, 0, {255, 0, 0}}, {0, 0, 1, {0, 0, 255}}, {1, 0.5f, 0, {255, 128, 0}}};
    for (const auto& c : cases) {
        const std::string bytes = OneParticle(c.red, c.green, c.blue);
        const RefCounterPtr<InputRandomAccessStream> stream =
            MakeRef<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), "fx/one.pyro");
        const RefCounterPtr<PyroParticleEffectsFile> file =
            MakeRef<PyroParticleEffectsFile>(RefCounterPtr<Renderer>(renderer), stream);
        RefCounterPtr<ParticleEmitter> emitter;
        file->CreateEmitterByName("E", emitter);
        emitter->GetPlacement().positions[0] = {32.0f, 24.0f};
        // The step equals the layer's emitLength of 0.5, and the particle lives ten seconds, so it
        // is still present when drawn.
        emitter->Update(0.5f);

        ASSERT_TRUE(renderer->BeginFrame());
        renderer->Clear(Color{0, 0, 0, 255});
        emitter->RenderParticles();
        renderer->EndFrame();
        EXPECT_EQ(ReadPixel(renderer->GetDevice(), 32, 24), c.shown)
            << c.red << " " << c.green << " " << c.blue;
        // The corner keeps the cleared black, so the particle stays within its size and the clear
        // colour reads back unchanged.
        EXPECT_EQ(ReadPixel(renderer->GetDevice(), 2, 2), (std::array<uint8_t, 3>{0, 0, 0}));
    }
}

}  // namespace
}  // namespace kol
