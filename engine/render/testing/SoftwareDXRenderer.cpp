/*
 * Sets up a Direct3D 8 renderer over the software device for picture tests, and reads its back
 * buffer back as RGB bytes. The constructor starts a scripted one-monitor desktop, puts the
 * application data in a temporary folder, sets the window's mode and only then builds the
 * renderer. The destructor undoes this in reverse.
 */
#include "engine/render/testing/SoftwareDXRenderer.h"

#include <memory>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol::testing {

SoftwareDXRenderer::SoftwareDXRenderer(int width, int height)
    : width_(width), height_(height), window_(MakeRef<TestWindow>()) {
    const host::win::DisplayMode display{1280, 1024, 32, 60};
    auto driver = std::make_unique<host::win::FakeDriver>();
    driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {display}, display});
    // The driver must be running before the window's mode is set and before the renderer is made
    // over that window.
    host::win::StartDriver(std::move(driver));
    ApplicationDataStorage::GetInstance()->SetLocation(folder_.Path());
    window_->SetVideoMode({width, height, 32}, false);
    renderer_ = MakeRef<impl::DXRenderer>(RefCounterPtr<Window>(window_), false);
}

// The renderer goes first, while the driver it was made on still runs. The driver is stopped last.
SoftwareDXRenderer::~SoftwareDXRenderer() {
    renderer_.Reset();
    ResetFrameworkSingletons();
    host::win::StopDriver();
}

Picture ReadDXBackBuffer(impl::DXRenderer& renderer) {
    using namespace host::d3d8;
    IDirect3DSurface8* back = nullptr;
    // GetBackBuffer hands out a counted reference to the surface, which the Release at the end
    // gives back.
    renderer.GetDevice().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC description;
    back->GetDesc(&description);
    Picture picture{static_cast<int>(description.Width), static_cast<int>(description.Height), 3, {}};
    picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        for (int x = 0; x < picture.width; ++x) {
            // The device keeps B, G, R, A.
            picture.pixels.insert(picture.pixels.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
        }
    }
    back->UnlockRect();
    back->Release();
    return picture;
}

}  // namespace kol::testing
