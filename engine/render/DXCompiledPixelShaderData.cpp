#include "engine/render/DXCompiledPixelShaderData.h"

#include "host/d3d8/D3DX.h"

namespace kol::impl {

using namespace host::d3d8;

DXCompiledPixelShaderData::DXCompiledPixelShaderData(IDirect3DDevice8& device, DWORD handle)
    : device_(device), handle_(handle) {
    device_.AddRef();
}

DXCompiledPixelShaderData::~DXCompiledPixelShaderData() {
    device_.DeletePixelShader(handle_);
    device_.Release();
}

// The software device's assembler refuses every shader and its buffers offer
// no bytes to make a device shader from, so no shader is ever compiled here.
DXCompiledPixelShaderData* DXCompiledPixelShaderData::Compile(IDirect3DDevice8& /*device*/,
                                                              const std::string& source) {
    ID3DXBuffer* buffer = nullptr;
    D3DXAssembleShader(source.data(), static_cast<UINT>(source.size()), 0, nullptr, &buffer, nullptr);
    return nullptr;
}

}  // namespace kol::impl
