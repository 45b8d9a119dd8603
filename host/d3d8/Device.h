#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "host/d3d8/CommandPainter.h"
#include "host/d3d8/FrameRecord.h"
#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/Resources.h"
#include "host/d3d8/Types.h"
#include "host/d3d8/Unknown.h"

namespace host::d3d8 {

// The device: its state, the draw calls through the software rasterizer, and the
// back buffer that Present shows in the device window. Drawing belongs to one
// thread; making and releasing resources may happen on any thread.
//
// Clears and draws aimed at the back buffer are recorded and drawn at Present, which
// compares the frame with the last one presented: an equal frame is neither drawn nor
// sent to the window again, and of a frame that differs only the rectangles where it may
// differ are drawn (over the last frame's pixels, which the back buffer keeps) and sent.
// Whatever reads or writes the back buffer otherwise, or writes a texture that waiting
// draws sample, has them drawn first. Draws into textures are drawn at once.
class IDirect3DDevice8 final : public Unknown {
public:
    IDirect3DDevice8(const D3DCAPS8& caps, const D3DPRESENT_PARAMETERS& parameters);

    UINT Release() override;

    HRESULT GetDeviceCaps(D3DCAPS8* caps) const;
    UINT GetAvailableTextureMem() const;
    HRESULT TestCooperativeLevel() const;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT Present(const RECT* source, const RECT* destination, host::win::WindowHandle window,
                    const void* dirtyRegion);
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD format, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer);

    HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth);
    HRESULT GetRenderTarget(IDirect3DSurface8** target);
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* rects, UINT count,
                      IDirect3DSurface8* destination, const POINT* points);

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT SetViewport(const D3DVIEWPORT8* viewport);
    HRESULT GetViewport(D3DVIEWPORT8* viewport) const;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) const;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture8* texture);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) const;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertex);
    // Only flexible vertex formats: nothing here runs vertex shaders.
    HRESULT SetVertexShader(DWORD format);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT count);

    // Pixel shaders are never made (D3DXAssembleShader refuses them): only handle 0 is known.
    HRESULT CreatePixelShader(const DWORD* function, DWORD* handle);
    HRESULT SetPixelShader(DWORD handle);
    HRESULT DeletePixelShader(DWORD handle);

    // Test hooks: the device is lost (TestCooperativeLevel answers D3DERR_DEVICELOST),
    // then may be reset (D3DERR_DEVICENOTRESET until a Reset succeeds); refused resets
    // fail with D3DERR_DEVICELOST even then.
    void ForceDeviceLost();
    void ForceDeviceNotReset();
    void RefuseResets(bool refuse);

    // On (the default), draws into the back buffer wait for Present, which draws and shows
    // only what changed since the last frame presented; off, every draw is drawn at once and
    // every frame presented whole. The pictures are the same either way.
    void SetRedrawChangesOnly(bool on);
    bool IsRedrawingChangesOnly() const { return redrawChangesOnly_; }

    ResourceAccount& GetResourceAccount() { return account_; }
    // For the resources: draws what waits, over the whole back buffer, before a texture it
    // samples is written.
    void DrawWaitingCommands();
    // For the textures: how many are held by waiting draws.
    void CountHeldTexture(int change) { heldTextures_.fetch_add(change, std::memory_order_relaxed); }
    // For tests and benchmarks: the bytes the last presented frame's record keeps.
    std::size_t GetKeptFrameBytes() const { return presented_.GetMemoryBytes(); }
    // For tests and benchmarks: the pixels the last Present redrew and sent, counted once per rectangle.
    std::int64_t GetRedrawnPixels() const { return redrawnPixels_; }

private:
    enum class Health { Working, Lost, NotReset };

    ~IDirect3DDevice8() override;

    void SetDefaultStates();
    void ReplaceBackBuffer(const D3DPRESENT_PARAMETERS& parameters);
    bool IsRecording() const;
    FrameRecord& BeginCommand();
    void EndCommand(FrameRecord& record);
    void BeforeBackBufferAccess(bool writing);
    void ForgetFrames();
    std::vector<kol::IntRect> DrawFrame();
    DrawState CaptureDrawState() const;
    D3DMATRIX GetVertexTransform() const;
    const BYTE* GetStreamVertices(UINT first, UINT count, UINT baseVertex) const;

    D3DCAPS8 caps_;
    D3DPRESENT_PARAMETERS parameters_;
    ResourceAccount account_;
    Health health_ = Health::Working;
    bool refuseResets_ = false;
    bool inScene_ = false;

    class BackBuffer;
    BackBuffer* backBuffer_ = nullptr;
    IDirect3DSurface8* renderTarget_ = nullptr;  // holds a reference
    D3DVIEWPORT8 viewport_;
    std::array<DWORD, kRenderStateCount> renderStates_ = {};
    std::array<std::array<DWORD, kTextureStageStateCount>, kTextureStageCount> stageStates_ = {};
    std::array<IDirect3DTexture8*, kTextureStageCount> textures_ = {};
    D3DMATRIX world_;
    D3DMATRIX view_;
    D3DMATRIX projection_;
    IDirect3DVertexBuffer8* stream_ = nullptr;
    UINT streamStride_ = 0;
    IDirect3DIndexBuffer8* indices_ = nullptr;
    UINT baseVertex_ = 0;
    DWORD vertexFormat_ = 0;

    std::vector<kol::IntRect> clearScratch_;
    bool redrawChangesOnly_ = true;
    FrameRecord frame_;      // clears and draws into the back buffer since the last Present
    FrameRecord presented_;  // the last frame presented, for comparison
    FrameRecord immediate_;  // a clear or draw drawn at once
    // The back buffer holds the picture of presented_ alone (which starts with a full clear),
    // and nothing has been drawn into it since.
    bool keptPixelsValid_ = false;
    std::int64_t redrawnPixels_ = 0;
    std::atomic<int> heldTextures_{0};
    CommandPainter painter_;
};

}  // namespace host::d3d8
