/*
 * Reads the Direct3D 8 renderer's back buffer into a picture of four bytes a pixel. Each device
 * pixel's B, G, R bytes come out as R, G, B, and the fourth byte is set to 255 whatever the device
 * holds.
 */
#pragma once

#include "engine/render/DXRenderer.h"
#include "engine/render/tests/TestScene.h"

namespace kol::testing {

// The renderer's back buffer as a picture, alpha 255.
inline Picture ReadDXBackBuffer(impl::DXRenderer& renderer) {
    using namespace host::d3d8;
    IDirect3DSurface8* back = nullptr;
    renderer.GetDevice().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC description;
    back->GetDesc(&description);
    Picture picture{static_cast<int>(description.Width), static_cast<int>(description.Height), {}};
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (int y = 0; y < picture.height; ++y) {
        // Rows advance by the locked Pitch, which may exceed four bytes times the width.
        const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (int x = 0; x < picture.width; ++x) {
            // Bytes 2, 1, 0 of the device pixel give red, green, blue; alpha is fixed rather than
            // copied.
            picture.pixels.insert(picture.pixels.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255});
        }
    }
    back->UnlockRect();
    back->Release();
    return picture;
}

}  // namespace kol::testing
