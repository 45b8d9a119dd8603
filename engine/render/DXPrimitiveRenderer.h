#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/render/DXRenderTarget.h"
#include "engine/render/PrimitiveRenderer.h"
#include "host/d3d8/Resources.h"

namespace kol::impl {

// The device's flexible vertex format for the engine's vertex format flags.
host::d3d8::DWORD GetDXVertexFormat(int formatFlags);

// A primitive renderer on the Direct3D device: a dynamic vertex buffer that goes
// with a lost device, a shared quad index buffer, and the primitive state turned
// into render states, texture stages and a view transform.
class DXPrimitiveRenderer : public PrimitiveRenderer, public DXRendererEventSink {
public:
    DXPrimitiveRenderer(DXRenderer& renderer, int capacity, int vertexSize, int formatFlags);
    ~DXPrimitiveRenderer() override;

    int GetColorOrder() const override { return kColorOrderBGRA; }
    // With the cross-fade, also folds the state colour into the vertex colours.
    void PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& state, int colorOrder) override;
    uint8_t* LockVertices(int first, int count, bool keep) override;
    void UnlockVertices() override;

    void OnDeviceLost(DXRenderer* renderer) override;
    void OnDeviceReset(DXRenderer* renderer) override;

    host::d3d8::DWORD GetFlexibleVertexFormat() const { return vertexFormat_; }
    bool IsCrossFadeAllowed() const { return crossFadeAllowed_; }

protected:
    void DrawDevicePrimitives(int first, int count, const PrimitiveState& state) override;

private:
    void CreateVertexBuffer();
    bool PrepareIndexBuffer();
    void ReleaseBuffers();
    void SetTextures(const PrimitiveState& state);
    void SetRenderStates(const PrimitiveState& state);
    void SetTextureStages(const PrimitiveState& state);
    void SetColorModeStage(host::d3d8::DWORD stage, host::d3d8::DWORD argument, int colorMode);
    void SetTextureFactor(const PrimitiveState& state);
    void SetViewTransform(const PrimitiveState& state);
    bool HasFlag(int flag) const { return (GetVertexFormat() & flag) != 0; }

    DXRenderer& renderer_;
    host::d3d8::DWORD vertexFormat_;
    host::d3d8::IDirect3DVertexBuffer8* vertexBuffer_ = nullptr;
    host::d3d8::IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
    bool crossFadeAllowed_;
    EventSubscription deviceSubscription_;
};

}  // namespace kol::impl
