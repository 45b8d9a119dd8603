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
    host::win::StartDriver(std::move(driver));
    ApplicationDataStorage::GetInstance()->SetLocation(folder_.Path());
    window_->SetVideoMode({width, height, 32}, false);
    renderer_ = MakeRef<impl::DXRenderer>(RefCounterPtr<Window>(window_), false);
}

SoftwareDXRenderer::~SoftwareDXRenderer() {
    renderer_.Reset();
    ResetFrameworkSingletons();
    host::win::StopDriver();
}

std::vector<uint8_t> SoftwareDXRenderer::ReadBackBuffer() const {
    using namespace host::d3d8;
    IDirect3DSurface8* back = nullptr;
    renderer_->GetDevice().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3);
    for (int y = 0; y < height_; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch;
        for (int x = 0; x < width_; ++x) {
            // The device keeps B, G, R, A.
            rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
        }
    }
    back->UnlockRect();
    back->Release();
    return rgb;
}

}  // namespace kol::testing
