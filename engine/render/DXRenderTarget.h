#pragma once

#include "engine/platform/VideoMode.h"
#include "host/d3d8/Types.h"

namespace kol::impl {

class DXRenderer;

// What the Direct3D back end tells the owners of default-pool resources: they go
// with a lost device and come back after its reset.
class DXRendererEventSink {
public:
    virtual ~DXRendererEventSink() = default;
    virtual void OnDeviceLost(DXRenderer* /*renderer*/) {}
    virtual void OnDeviceReset(DXRenderer* /*renderer*/) {}
};

// The private side of the Direct3D back end's render targets.
class DXRenderTarget {
public:
    virtual ~DXRenderTarget() = default;
    virtual void Activate(const VideoMode& mode, const host::d3d8::D3DPRESENT_PARAMETERS& parameters) = 0;
    virtual void Deactivate() = 0;
    virtual void Present() = 0;
};

}  // namespace kol::impl
