#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/d3d8/D3DX.h"
#include "host/d3d8/Direct3D.h"

namespace host::d3d8 {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 400;
constexpr int kSpriteSide = 64;

struct Vertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

IDirect3DTexture8* MakeTexture(IDirect3DDevice8& device, int width, int height, bool round) {
    IDirect3DTexture8* texture = nullptr;
    device.CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, D3DFMT_A8R8G8B8,
                         D3DPOOL_MANAGED, &texture);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < width; ++x) {
            // A soft disc for sprites (transparent corners, a graded rim), a pattern for the background.
            const int dx = 2 * x - width + 1;
            const int dy = 2 * y - height + 1;
            const int distance = (dx * dx + dy * dy) * 255 / (width * width);
            const std::uint32_t alpha =
                round ? static_cast<std::uint32_t>(255 - std::min(255, distance)) : 255;
            row[x] = alpha << 24 | static_cast<std::uint32_t>(x * 4 & 255) << 16 |
                     static_cast<std::uint32_t>(y * 4 & 255) << 8 | 0x80;
        }
    }
    texture->UnlockRect(0);
    return texture;
}

void AddQuad(std::vector<Vertex>& vertices, float left, float top, float side, D3DCOLOR color) {
    left -= 0.5f;
    top -= 0.5f;
    const float right = left + side;
    const float bottom = top + side;
    vertices.insert(vertices.end(), {{left, top, 0, color, 0, 0},
                                     {right, top, 0, color, 1, 0},
                                     {left, bottom, 0, color, 0, 1},
                                     {right, bottom, 0, color, 1, 1}});
}

// One frame of a board: a full-screen opaque background, then 400 alpha-blended,
// colour-modulated 64x64 sprites (about 2.4 million pixels in all), drawn as the
// engine draws: indexed quads, the texture modulated by the vertex colour and then
// by the texture factor, linear filtering, clamped addressing.
void BM_BoardFrame(benchmark::State& state) {
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    IDirect3DDevice8* device = nullptr;
    direct3d->CreateDevice(0, D3DDEVTYPE_HAL, host::win::kNoWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                           &parameters, &device);
    IDirect3DTexture8* background = MakeTexture(*device, kWidth, kHeight, false);
    IDirect3DTexture8* sprite = MakeTexture(*device, kSpriteSide, kSpriteSide, true);

    std::vector<Vertex> vertices;
    AddQuad(vertices, 0, 0, 0, 0xFFFFFFFF);
    vertices[1].x = vertices[3].x = kWidth - 0.5f;
    vertices[2].y = vertices[3].y = kHeight - 0.5f;
    for (int i = 0; i < kSprites; ++i) {
        const auto color = 0xC0000000 | static_cast<D3DCOLOR>(0x20 + i % 7 * 0x1F) << 16 | 0xFF00 |
                           static_cast<D3DCOLOR>(0xFF - i % 5 * 0x20);
        AddQuad(vertices, static_cast<float>(i * 37 % (kWidth - kSpriteSide)),
                static_cast<float>(i * 53 % (kHeight - kSpriteSide)), kSpriteSide, color);
    }
    IDirect3DVertexBuffer8* buffer = nullptr;
    device->CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY,
                               kFormat, D3DPOOL_MANAGED, &buffer);
    BYTE* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    buffer->Unlock();
    std::vector<std::uint16_t> quadIndices;
    for (std::uint16_t quad = 0; quad <= kSprites; ++quad) {
        const std::uint16_t first = quad * 4;
        quadIndices.insert(quadIndices.end(),
                           {first, std::uint16_t(first + 1), std::uint16_t(first + 2),
                            std::uint16_t(first + 1), std::uint16_t(first + 3), std::uint16_t(first + 2)});
    }
    IDirect3DIndexBuffer8* indices = nullptr;
    device->CreateIndexBuffer(static_cast<UINT>(quadIndices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                              D3DPOOL_MANAGED, &indices);
    indices->Lock(0, 0, &data, 0);
    std::memcpy(data, quadIndices.data(), quadIndices.size() * 2);
    indices->Unlock();

    D3DMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, kWidth, kHeight, 0, -1, 1);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetStreamSource(0, buffer, sizeof(Vertex));
    device->SetVertexShader(kFormat);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    for (DWORD type : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER}) {
        device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(type), D3DTEXF_LINEAR);
    }
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);

    for (auto _ : state) {
        device->BeginScene();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetTexture(0, background);
        device->SetIndices(indices, 0);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xF0FFFFFF);
        device->SetTexture(0, sprite);
        device->SetIndices(indices, 4);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kSprites * 4, 0, kSprites * 2);
        device->EndScene();
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = kWidth * kHeight + kSprites * kSpriteSide * kSpriteSide;

    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0);
    device->SetIndices(nullptr, 0);
    indices->Release();
    buffer->Release();
    sprite->Release();
    background->Release();
    device->Release();
    direct3d->Release();
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace host::d3d8
