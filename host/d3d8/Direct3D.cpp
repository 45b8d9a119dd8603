/*
 * Answers the adapter, display-mode and capability queries of a Direct3D 8 style entry object from
 * the host's monitor list, and makes devices after checking each request against those same
 * answers. Adapters are numbered in the order the monitor enumeration returns them. Each query
 * enumerates the monitors again, so the count can change between calls. CreateDevice uses
 * GetDeviceCaps both to validate the adapter and type and to fill the caps the new device is made
 * with.
 */
#include "host/d3d8/Direct3D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/d3d8/TestHooks.h"
#include "host/win/Messages.h"
#include "host/win/Monitor.h"

namespace host::d3d8 {

namespace {

constexpr DWORD kMaxTextureSide = 4096;

std::vector<host::win::MonitorHandle> ListMonitors() {
    return host::win::EnumDisplayMonitors();
}

// Only 32-bit colour, with or without alpha, passes, plus D3DFMT_UNKNOWN; CheckDeviceType and
// CreateDevice refuse every other format.
bool IsRenderFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_UNKNOWN;
}

}  // namespace

UINT IDirect3D8::GetAdapterCount() const {
    // An empty monitor list still reports one adapter, so the checks below always accept adapter
    // 0.
    return static_cast<UINT>(std::max<std::size_t>(1, ListMonitors().size()));
}

host::win::MonitorHandle IDirect3D8::GetAdapterMonitor(UINT adapter) const {
    const auto monitors = ListMonitors();
    // Past the end of the list the answer is kNoMonitor, and that includes adapter 0 when no
    // monitor was found.
    return adapter < monitors.size() ? monitors[adapter] : host::win::kNoMonitor;
}

HRESULT IDirect3D8::GetAdapterIdentifier(UINT adapter, DWORD /*flags*/,
                                         D3DADAPTER_IDENTIFIER8* identifier) const {
    if (adapter >= GetAdapterCount() || identifier == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *identifier = {};
    const std::string description = GetAdapterDescription();
    // The struct is zeroed first and each copy stops one byte short of its array, so both strings
    // stay terminated even when truncated.
    std::strncpy(identifier->Driver, "kol software", sizeof identifier->Driver - 1);
    std::strncpy(identifier->Description, description.c_str(), sizeof identifier->Description - 1);
    return D3D_OK;
}

HRESULT IDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) const {
    host::win::MonitorInfo info;
    host::win::DisplayMode current;
    // A null mode, a failed monitor lookup and a failed query of the current settings all give
    // D3DERR_NOTAVAILABLE rather than D3DERR_INVALIDCALL.
    if (mode == nullptr || !host::win::GetMonitorInfo(GetAdapterMonitor(adapter), info) ||
        !host::win::EnumDisplaySettings(info.device, host::win::ENUM_CURRENT_SETTINGS, current)) {
        return D3DERR_NOTAVAILABLE;
    }
    *mode = {static_cast<UINT>(current.width), static_cast<UINT>(current.height),
             static_cast<UINT>(current.frequency), D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT IDirect3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) const {
    // Only the HAL type is offered; a null caps or an unknown adapter is rejected before anything
    // is written.
    if (adapter >= GetAdapterCount() || caps == nullptr || type != D3DDEVTYPE_HAL) {
        return D3DERR_INVALIDCALL;
    }
    *caps = {};
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | GetAddedTextureCaps();
    caps->MaxTextureWidth = kMaxTextureSide;
    caps->MaxTextureHeight = kMaxTextureSide;
    caps->MaxTextureBlendStages = 3;
    caps->MaxSimultaneousTextures = 2;
    caps->PixelShaderVersion = D3DPS_VERSION(0, 0);
    return D3D_OK;
}

HRESULT IDirect3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, bool /*windowed*/) const {
    if (adapter >= GetAdapterCount() || type != D3DDEVTYPE_HAL) {
        return D3DERR_INVALIDCALL;
    }
    return IsRenderFormat(displayFormat) && IsRenderFormat(backBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT IDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, host::win::WindowHandle focusWindow,
                                 DWORD /*behaviour*/, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice8** device) {
    D3DCAPS8 caps;
    if (device == nullptr || parameters == nullptr || GetDeviceCaps(adapter, type, &caps) != D3D_OK ||
        !IsRenderFormat(parameters->BackBufferFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (parameters->hDeviceWindow == host::win::kNoWindow) {
        // The caller's parameters are updated in place, so the caller sees the window the device
        // was given, and the device is made from the updated values.
        parameters->hDeviceWindow = focusWindow;
    }
    *device = new IDirect3DDevice8(caps, *parameters);
    return D3D_OK;
}

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    return sdkVersion == D3D_SDK_VERSION ? new IDirect3D8() : nullptr;
}

}  // namespace host::d3d8
