#pragma once

#include <string>

#include "engine/render/PixelShader.h"
#include "host/d3d8/Device.h"

namespace kol::impl {

// A pixel shader made on a Direct3D device; deleted from the device with it.
class DXCompiledPixelShaderData : public CompiledShaderData {
public:
    DXCompiledPixelShaderData(host::d3d8::IDirect3DDevice8& device, host::d3d8::DWORD handle);
    ~DXCompiledPixelShaderData() override;
    DXCompiledPixelShaderData(const DXCompiledPixelShaderData&) = delete;
    DXCompiledPixelShaderData& operator=(const DXCompiledPixelShaderData&) = delete;

    // Assembles the text and makes the shader on the device; none when either step fails.
    static DXCompiledPixelShaderData* Compile(host::d3d8::IDirect3DDevice8& device,
                                              const std::string& source);

    host::d3d8::DWORD GetHandle() const { return handle_; }

private:
    host::d3d8::IDirect3DDevice8& device_;
    host::d3d8::DWORD handle_;
};

}  // namespace kol::impl
