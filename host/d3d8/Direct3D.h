#pragma once

#include "host/d3d8/Device.h"
#include "host/d3d8/Types.h"
#include "host/d3d8/Unknown.h"

namespace host::d3d8 {

// The entry object: adapters (one per monitor of the host/win desktop, at least one)
// and the making of devices. Every adapter is the same software device.
class IDirect3D8 final : public Unknown {
public:
    UINT GetAdapterCount() const;
    host::win::MonitorHandle GetAdapterMonitor(UINT adapter) const;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) const;
    // The desktop's own mode of the adapter's monitor, 32 bits per pixel.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) const;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, bool windowed) const;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, host::win::WindowHandle focusWindow, DWORD behaviour,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device);

private:
    ~IDirect3D8() override = default;
};

// None unless the version is D3D_SDK_VERSION.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);

}  // namespace host::d3d8
