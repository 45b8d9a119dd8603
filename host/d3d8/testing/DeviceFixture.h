#pragma once

#include <cstdint>
#include <vector>

#include "host/d3d8/D3DX.h"
#include "host/d3d8/Direct3D.h"

namespace host::d3d8::testing {

// A vertex of the engine's sprite layout: position, colour, one coordinate pair.
struct SpriteVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
inline constexpr DWORD kSpriteFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A device with a back buffer of the given size, presenting into the window (none by
// default), set up as the engine draws: an orthographic projection over the pixels, no
// lighting or culling.
class DeviceFixture {
public:
    DeviceFixture(int width, int height, host::win::WindowHandle window = host::win::kNoWindow);
    DeviceFixture(const DeviceFixture&) = delete;
    DeviceFixture& operator=(const DeviceFixture&) = delete;
    ~DeviceFixture();

    IDirect3DDevice8& Device() { return *device_; }
    // A managed texture of A8R8G8B8 texels (0xAARRGGBB, rows from the top).
    IDirect3DTexture8* MakeTexture(int width, int height, const std::vector<std::uint32_t>& texels);
    // Draws a quad (two triangles) from (left, top) to (right, bottom) with texture
    // coordinates 0 to 1, shifted by half a pixel as the engine shifts its vertices.
    void DrawQuad(float left, float top, float right, float bottom, D3DCOLOR color);
    void DrawTriangles(const std::vector<SpriteVertex>& vertices);
    // The back buffer as 0xAARRGGBB values.
    std::vector<std::uint32_t> ReadBackBuffer();
    std::uint32_t Pixel(int x, int y);
    // Sets the sprite states: stage 0 texture x diffuse, clamped, point or linear filtering.
    void UseTexture(IDirect3DTexture8* texture, bool linear);
    void UseAlphaBlending();
    // Makes the back buffer the render target again, after a test drew elsewhere.
    void UseBackBuffer();
    // Sets stage 1 to modulate what stage 0 gives by the texture factor, as the engine's sprites do.
    void UseTextureFactor(D3DCOLOR factor);
    HRESULT Present() { return device_->Present(nullptr, nullptr, host::win::kNoWindow, nullptr); }
    // Resets the device to a back buffer of the new size and sets it up again.
    HRESULT Reset(int width, int height);

private:
    void SetUpStates();

    IDirect3D8* direct3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    IDirect3DVertexBuffer8* vertices_ = nullptr;
    std::vector<IDirect3DTexture8*> textures_;
    int width_;
    int height_;
    host::win::WindowHandle window_;
};

}  // namespace host::d3d8::testing
