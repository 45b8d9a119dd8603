#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/DXGraphicFactory.h"
#include "engine/render/DXRenderTarget.h"
#include "engine/render/PixelShader.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "host/d3d8/Direct3D.h"

namespace kol::impl {

class DXWindowRenderTarget;

// Raises kol::Exception for a failed result: message, " Error: 0x...", and the
// device's text for the result in brackets. Successes pass.
void CheckDXResult(host::d3d8::HRESULT result, const std::string& message);

// The Direct3D 8 back end over the software device. It keeps the device through
// loss and mode changes, and in full screen can keep the display's own mode and
// stretch the game's smaller picture (the middle buffer) over it at present.
class DXRenderer : public Renderer {
public:
    DXRenderer(const RefCounterPtr<Window>& window, bool threadSafe);
    ~DXRenderer() override;

    void OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) override;
    void OnWindowResized(Window* window, uint8_t changes) override;
    void OnWindowModeChanged(Window* window, const WindowModeRecord& record) override;

    std::string GetName() const override { return "Direct3D8"; }
    void SetVerticalSync(bool on) override;
    GraphicFactory& GetGraphicFactory() override { return factory_; }
    const RefCounterPtr<RenderTarget>& GetRenderTarget() const override { return currentTarget_; }
    RefCounterPtr<RenderTarget> SetRenderTarget(const RefCounterPtr<RenderTarget>& target) override;
    bool BeginFrame() override;
    void EndFrame() override;
    void Clear(const Color& color) override;
    void Present() override;
    FloatPoint SetOrigin(float x, float y) override;
    // The shader becomes current; none turns pixel shaders off. True when a
    // compiled shader (or none) is in use.
    bool CompilePixelShader(PixelShader* shader) override;
    std::string GetDescription() const override;
    void ResetDeviceIfNeeded() override;
    void SetRedrawChangesOnly(bool on) override;
    int GetAvailableTextureMemoryMB() const override;

    host::d3d8::IDirect3DDevice8& GetDevice() const { return *device_; }
    const host::d3d8::D3DCAPS8& GetCaps() const { return caps_; }
    const std::string& GetAdapterDescription() const { return adapterDescription_; }
    const host::d3d8::D3DPRESENT_PARAMETERS& GetPresentParameters() const { return presentParameters_; }
    bool AreOtherSidesAllowed() const { return otherSidesAllowed_; }
    bool AreOtherSidesAllowedWithConditions() const { return otherSidesConditional_; }
    bool IsMiddleBufferOff() const { return middleBufferOff_; }
    EventSourceT<DXRendererEventSink>& GetDeviceEvents() { return deviceEvents_; }
    RefCounterPtr<Renderer> GetReference() { return RefCounterPtr<Renderer>(this); }

    // The viewport and the projection matrix of the current target.
    void ApplyViewport();
    void ApplyProjectionMatrix();
    // Turns the middle buffer off for good: logged and kept in the system data.
    void DisableMiddleBuffer();

private:
    host::d3d8::D3DVIEWPORT8 ComputeViewport() const;
    void CreateDevice(bool threadSafe);
    void ReleaseDevice();
    // Unbinds the textures, vertex and index buffers that the device holds.
    void UnbindDeviceObjects();
    host::d3d8::UINT FindWindowAdapter() const;
    void ReadCapsFlags();
    void SetDefaultRenderStates();
    void FillPresentParameters(const VideoMode& mode, bool fullScreen, bool cooperative);
    bool ShouldUseMiddleBuffer();
    bool IsGpuTooSlow();
    void ResetDevice(const VideoMode& mode, bool fullScreen, bool cooperative);
    void ResetDeviceForWindow();
    void ClearWholeTarget();
    IntSize GetTargetSize() const;

    EventSourceT<DXRendererEventSink> deviceEvents_;
    DXGraphicFactory factory_;
    host::d3d8::IDirect3D8* direct3d_ = nullptr;
    host::d3d8::IDirect3DDevice8* device_ = nullptr;
    host::d3d8::UINT adapter_ = 0;
    std::string adapterDescription_;
    host::d3d8::D3DCAPS8 caps_;
    host::d3d8::D3DPRESENT_PARAMETERS presentParameters_;
    bool otherSidesAllowed_ = false;
    bool otherSidesConditional_ = false;
    bool verticalSync_ = false;
    bool middleBufferOff_ = false;
    bool resetPending_ = true;
    RefCounterPtr<DXWindowRenderTarget> windowTarget_;
    RefCounterPtr<RenderTarget> currentTarget_;
    RefCounterPtr<PixelShader> pixelShader_;
    double failingSince_ = -1.0;
};

// Makes the Direct3D 8 renderer for the window; its device events lock when
// textures may be made on other threads.
RefCounterPtr<Renderer> CreateDXRenderer(const RefCounterPtr<Window>& window, bool threadSafe);

}  // namespace kol::impl
