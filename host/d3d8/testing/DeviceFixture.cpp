/*
 * Sets up a Direct3D 8 device over a back buffer of the given size without alpha, with a dynamic
 * vertex buffer on stream 0 and states for drawing in pixel coordinates. Textures made through
 * MakeTexture belong to the fixture and are released with it. UseTexture, UseTextureFactor and
 * UseAlphaBlending reconfigure the texture stages and blending. DrawQuad and DrawTriangles then
 * stream vertices through the shared buffer, and ReadBackBuffer copies the result out row by row.
 */
#include "host/d3d8/testing/DeviceFixture.h"

#include <cstring>

namespace host::d3d8::testing {

namespace {

// Room for 1,024 quads of six vertices each, the layout DrawQuad writes.
constexpr UINT kVertexCapacity = 6 * 1024;

// A single back buffer whose format is X8R8G8B8, so it has no alpha channel.
D3DPRESENT_PARAMETERS MakeParameters(int width, int height, host::win::WindowHandle window) {
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = static_cast<UINT>(width);
    parameters.BackBufferHeight = static_cast<UINT>(height);
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.hDeviceWindow = window;
    return parameters;
}

}  // namespace

// The vertex buffer must exist before SetUpStates, which binds it to stream 0.
DeviceFixture::DeviceFixture(int width, int height, host::win::WindowHandle window)
    : width_(width), height_(height), window_(window) {
    direct3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters = MakeParameters(width, height, window);
    direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters,
                            &device_);
    device_->CreateVertexBuffer(kVertexCapacity * sizeof(SpriteVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC,
                                kSpriteFormat, D3DPOOL_MANAGED, &vertices_);
    SetUpStates();
}

// On failure, width_, height_ and the states are left as they were. On success, the new size is
// stored before SetUpStates, because the projection is built from it.
HRESULT DeviceFixture::Reset(int width, int height) {
    D3DPRESENT_PARAMETERS parameters = MakeParameters(width, height, window_);
    const HRESULT result = device_->Reset(&parameters);
    if (result == D3D_OK) {
        width_ = width;
        height_ = height;
        SetUpStates();
    }
    return result;
}

// The off-centre projection maps x from 0 to width and y from height at the bottom to 0 at the
// top. Vertex positions are therefore pixels, with y growing downwards. Until UseTexture is
// called, stage 0 passes only the vertex colour.
void DeviceFixture::SetUpStates() {
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0, static_cast<float>(width_), static_cast<float>(height_), 0, -1,
                               1);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetStreamSource(0, vertices_, sizeof(SpriteVertex));
    device_->SetVertexShader(kSpriteFormat);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// Both texture stages and the stream are unbound before the objects they point to are released.
// The device is released before the Direct3D object that created it.
DeviceFixture::~DeviceFixture() {
    device_->SetStreamSource(0, nullptr, 0);
    device_->SetTexture(0, nullptr);
    device_->SetTexture(1, nullptr);
    for (IDirect3DTexture8* texture : textures_) {
        texture->Release();
    }
    vertices_->Release();
    device_->Release();
    direct3d_->Release();
}

// On failure, nullptr is returned and nothing is recorded. Rows are copied one by one because the
// locked pitch can be wider than width x 4. Texels given as 0xAARRGGBB words match A8R8G8B8.
IDirect3DTexture8* DeviceFixture::MakeTexture(int width, int height,
                                              const std::vector<std::uint32_t>& texels) {
    IDirect3DTexture8* texture = nullptr;
    if (device_->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, D3DFMT_A8R8G8B8,
                               D3DPOOL_MANAGED, &texture) != D3D_OK) {
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                    texels.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width) * 4);
    }
    texture->UnlockRect(0);
    textures_.push_back(texture);
    return texture;
}

// Stage 0 becomes texel x vertex colour, for both colour and alpha. Clamped addressing stops
// linear filtering at a quad's edge from blending in texels from the opposite edge.
void DeviceFixture::UseTexture(IDirect3DTexture8* texture, bool linear) {
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
}

void DeviceFixture::UseAlphaBlending() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void DeviceFixture::UseBackBuffer() {
    IDirect3DSurface8* back = nullptr;
    device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    device_->SetRenderTarget(back, nullptr);
    back->Release();
}

// Stage 1 multiplies stage 0's result by the factor. For example, a factor alpha of 0xF0 turns an
// alpha of 255 into about 240.
void DeviceFixture::UseTextureFactor(D3DCOLOR factor) {
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
}

// Shifting by half a pixel puts texel centres on pixel centres, so texel (0, 0) lands exactly on
// pixel (left, top). The quad is drawn as two triangles sharing the right-top and left-bottom
// corners.
void DeviceFixture::DrawQuad(float left, float top, float right, float bottom, D3DCOLOR color) {
    left -= 0.5f;
    top -= 0.5f;
    right -= 0.5f;
    bottom -= 0.5f;
    DrawTriangles({{left, top, 0, color, 0, 0},
                   {right, top, 0, color, 1, 0},
                   {left, bottom, 0, color, 0, 1},
                   {right, top, 0, color, 1, 0},
                   {right, bottom, 0, color, 1, 1},
                   {left, bottom, 0, color, 0, 1}});
}

// Each call discards the buffer's old contents, since the previous draw has no further use for
// them. The triangle count is size / 3, so 6 vertices give 2 triangles and any leftover vertices
// are not drawn.
void DeviceFixture::DrawTriangles(const std::vector<SpriteVertex>& vertices) {
    BYTE* data = nullptr;
    vertices_->Lock(0, static_cast<UINT>(vertices.size() * sizeof(SpriteVertex)), &data, D3DLOCK_DISCARD);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(SpriteVertex));
    vertices_->Unlock();
    device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertices.size() / 3));
}

// The values read are 0xXXRRGGBB, and the top byte carries no alpha.
std::vector<std::uint32_t> DeviceFixture::ReadBackBuffer() {
    IDirect3DSurface8* back = nullptr;
    device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width_,
                    static_cast<std::uint8_t*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                    static_cast<std::size_t>(width_) * 4);
    }
    back->UnlockRect();
    back->Release();
    return pixels;
}

// Each call copies the whole back buffer, so reading many pixels costs less with one
// ReadBackBuffer call. The index is row-major: y x width + x.
std::uint32_t DeviceFixture::Pixel(int x, int y) {
    return ReadBackBuffer()[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace host::d3d8::testing
