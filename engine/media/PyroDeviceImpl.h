#pragma once

// The ".pyro" library's device, textures and vertex buffers over the engine's
// renderer. Used only by the Pyro back end's sources.

#include <cstdint>
#include <memory>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "host/particles/PyroHost.h"

namespace kol::impl {

// The engine vertex format and size of a library vertex format: the fourth
// position value is dropped, every other part kept.
struct PyroEngineVertexFormat {
    int formatFlags = 0;
    int vertexSize = 0;
};
PyroEngineVertexFormat GetPyroEngineVertexFormat(uint32_t libraryFlags);

class PyroTextureImpl : public host::particles::PyroTexture {
public:
    // A texture of the bitmap's pixels; empty when the renderer cannot make one.
    PyroTextureImpl(Renderer& renderer, const host::particles::PyroBitmap& bitmap);

    const RefCounterPtr<Texture>& GetTexture() const { return texture_; }

private:
    RefCounterPtr<Texture> texture_;
};

class PyroVertexBufferImpl : public host::particles::PyroVertexBuffer {
public:
    // An empty buffer when the renderer cannot make the primitive renderer.
    PyroVertexBufferImpl(Renderer& renderer, int vertexCount, uint32_t libraryFlags, int librarySize);

    // 1 (not counted as a failure by the library) without a primitive
    // renderer or when the lock fails.
    int Fill(const void* data, int offset, int length, bool keep) override;

    const RefCounterPtr<PrimitiveRenderer>& GetPrimitiveRenderer() const { return primitiveRenderer_; }

private:
    RefCounterPtr<PrimitiveRenderer> primitiveRenderer_;
    uint32_t libraryFlags_;
    int librarySize_;
};

class PyroDeviceImpl : public host::particles::PyroDevice {
public:
    explicit PyroDeviceImpl(const RefCounterPtr<Renderer>& renderer);

    int SetRenderState(int state, int value) override;
    int SetBlendFactors(int source, int destination) override;
    int CreateVertexBuffer(std::unique_ptr<host::particles::PyroVertexBuffer>& out, int vertexCount,
                           int vertexSize, uint32_t formatFlags) override;
    int CreateTexture(std::unique_ptr<host::particles::PyroTexture>& out,
                      const host::particles::PyroBitmap& bitmap) override;
    int CreateBitmap(std::unique_ptr<host::particles::PyroBitmap>& out, const void* data, int width,
                     int height, int pitch) override;
    int SetTexture(int stage, host::particles::PyroTexture* texture) override;
    int DrawQuads(host::particles::PyroVertexBuffer& buffer, int firstQuad, int quadCount) override;
    // RGBA when the renderer's primitive renderers take RGBA colours, else BGRA.
    int GetColorOrder() override;

    const PrimitiveState& GetRenderState() const { return state_; }

private:
    RefCounterPtr<Renderer> renderer_;
    // Asked only for the device's colour order.
    RefCounterPtr<PrimitiveRenderer> orderProbe_;
    PrimitiveState state_;
};

}  // namespace kol::impl
