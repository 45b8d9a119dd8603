/*
 * Adapts the Pyro library's device calls to the engine renderer. The device holds one
 * PrimitiveState that SetRenderState, SetBlendFactors and SetTexture change and DrawQuads passes
 * to the buffer's primitive renderer, so state calls must come before the draws they affect.
 * Vertex buffers translate the library's vertex layout to the engine's, dropping the fourth
 * position value when it is present. Textures copy a library bitmap into an RGBA image. Engine
 * failures while making a texture or buffer leave it empty instead of throwing.
 */
#include "engine/media/PyroDeviceImpl.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/Exception.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/TexturePieces.h"

namespace kol::impl {

namespace hp = host::particles;

namespace {

// Flags used for every shape texture made from a library bitmap.
constexpr int kShapeTextureFlags = kTextureCompress | kTextureKeepWholeRect;

}  // namespace

// Sums the byte sizes of the parts whose library bit is set; for example, position, colour and
// first texture coordinates give 12 + 4 + 8 = 24 bytes. The reciprocal-W bit has no entry, so the
// fourth position value adds no bytes.
PyroEngineVertexFormat GetPyroEngineVertexFormat(uint32_t libraryFlags) {
    struct Part {
        uint32_t libraryBit;
        int engineFlag;
        int bytes;
    };
    static constexpr Part kParts[] = {
        {hp::kPyroVertexPosition, kVertexPosition, 12},    {hp::kPyroVertexColor, kVertexColor, 4},
        {hp::kPyroVertexNormal, kVertexNormal, 12},        {hp::kPyroVertexTexCoords0, kVertexTexCoords0, 8},
        {hp::kPyroVertexTexCoords1, kVertexTexCoords1, 8},
    };
    PyroEngineVertexFormat format;
    for (const Part& part : kParts) {
        if ((libraryFlags & part.libraryBit) != 0) {
            format.formatFlags |= part.engineFlag;
            format.vertexSize += part.bytes;
        }
    }
    return format;
}

PyroTextureImpl::PyroTextureImpl(Renderer& renderer, const hp::PyroBitmap& bitmap) {
    try {
        const RefCounterPtr<Image> image = MakeRef<Image>(RGBA8888, bitmap.width, bitmap.height);
        std::vector<uint8_t>& pixels = image->GetPixelBytes();
        if (!pixels.empty()) {
            // Copies as many bytes as the image's pixel buffer holds, starting at the bitmap's
            // data; an empty buffer skips the copy.
            std::memcpy(pixels.data(), bitmap.data, pixels.size());
        }
        renderer.GetGraphicFactory().CreateTexture(kShapeTextureFlags, image, 1, texture_);
    } catch (const Exception&) {
        // Any engine exception leaves the texture null, and SetTexture then passes it on as no
        // texture.
        texture_ = nullptr;
    }
}

PyroVertexBufferImpl::PyroVertexBufferImpl(Renderer& renderer, int vertexCount, uint32_t libraryFlags,
                                           int librarySize)
    : libraryFlags_(libraryFlags), librarySize_(librarySize) {
    const PyroEngineVertexFormat format = GetPyroEngineVertexFormat(libraryFlags);
    try {
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(vertexCount, format.vertexSize,
                                                             format.formatFlags, primitiveRenderer_);
    } catch (const Exception&) {
        // A failed creation leaves the buffer without a primitive renderer, so Fill returns 1 and
        // DrawQuads draws nothing.
        primitiveRenderer_ = nullptr;
    }
}

int PyroVertexBufferImpl::Fill(const void* data, int offset, int length, bool keep) {
    if (primitiveRenderer_ == nullptr || librarySize_ <= 0) {
        return 1;
    }
    // Offset and length arrive in bytes of the library layout, and dividing by its vertex size
    // gives the first vertex and the count. For example, offset 56 and length 84 with 28-byte
    // vertices lock vertices 2 to 4.
    const int count = length / librarySize_;
    uint8_t* out = primitiveRenderer_->LockVertices(offset / librarySize_, count, keep);
    if (out == nullptr) {
        return 1;
    }
    const auto* in = static_cast<const uint8_t*>(data);
    // Without reciprocal W the two layouts match, so one copy moves all the vertices.
    if ((libraryFlags_ & hp::kPyroVertexReciprocalW) == 0) {
        std::memcpy(out, in, static_cast<size_t>(count) * librarySize_);
    } else {
        // Each vertex without its fourth position value.
        const int engineSize = primitiveRenderer_->GetVertexSize();
        // The library vertex starts with 16 position bytes, four values of 4 bytes. The first 12
        // are copied, then the tail that follows the fourth value. For 28-byte library vertices
        // the tail is 12 bytes, so each engine vertex gets 24.
        const int tail = librarySize_ - 16;
        for (int i = 0; i < count; ++i, in += librarySize_, out += engineSize) {
            std::memcpy(out, in, 12);
            std::memcpy(out + 12, in + 16, tail);
        }
    }
    primitiveRenderer_->UnlockVertices();
    return 0;
}

PyroDeviceImpl::PyroDeviceImpl(const RefCounterPtr<Renderer>& renderer) : renderer_(renderer) {
    // A four-vertex, position-only renderer kept only so GetColorOrder can ask for the renderer's
    // colour order.
    renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, 12, kVertexPosition, orderProbe_);
    InitPrimitiveRenderState(0, state_);
}

int PyroDeviceImpl::SetRenderState(int state, int value) {
    if (state == hp::kPyroRenderStateAlphaBlend) {
        // Only the alpha-blend state is honoured, and any nonzero value turns additive blending
        // on. Other states are accepted and ignored.
        state_.blendOperation = value != 0 ? kBlendAdd : kBlendOff;
    }
    return 0;
}

int PyroDeviceImpl::SetBlendFactors(int source, int destination) {
    // Codes 1 to 10 pass through unchanged and every other code becomes 0; for example, 5 stays 5
    // and 11 becomes 0.
    const auto engineFactor = [](int code) { return code >= 1 && code <= 10 ? code : 0; };
    state_.sourceFactor = engineFactor(source);
    state_.destinationFactor = engineFactor(destination);
    return 0;
}

int PyroDeviceImpl::CreateVertexBuffer(std::unique_ptr<hp::PyroVertexBuffer>& out, int vertexCount,
                                       int vertexSize, uint32_t formatFlags) {
    // The library passes the vertex size before the flags, while the buffer's constructor takes
    // the flags before the size.
    out = std::make_unique<PyroVertexBufferImpl>(*renderer_, vertexCount, formatFlags, vertexSize);
    return 0;
}

int PyroDeviceImpl::CreateTexture(std::unique_ptr<hp::PyroTexture>& out, const hp::PyroBitmap& bitmap) {
    out = std::make_unique<PyroTextureImpl>(*renderer_, bitmap);
    return 0;
}

int PyroDeviceImpl::CreateBitmap(std::unique_ptr<hp::PyroBitmap>& out, const void* data, int width,
                                 int height, int pitch) {
    // The bitmap records the caller's data pointer with the sizes, and CreateTexture later reads
    // its pixels from there.
    out = std::make_unique<hp::PyroBitmap>(hp::PyroBitmap{data, width, height, pitch});
    return 0;
}

int PyroDeviceImpl::SetTexture(int /*stage*/, hp::PyroTexture* texture) {
    // The stage is ignored and every texture goes into the state's first slot. A null texture, or
    // one whose creation failed, clears that slot.
    state_.texture0 = texture != nullptr ? static_cast<PyroTextureImpl*>(texture)->GetTexture() : nullptr;
    return 0;
}

int PyroDeviceImpl::DrawQuads(hp::PyroVertexBuffer& buffer, int firstQuad, int quadCount) {
    const RefCounterPtr<PrimitiveRenderer>& primitiveRenderer =
        static_cast<PyroVertexBufferImpl&>(buffer).GetPrimitiveRenderer();
    if (primitiveRenderer != nullptr) {
        // Each quad is four vertices, so firstQuad 2 with quadCount 3 draws vertices 8 to 19, 12
        // in all.
        primitiveRenderer->DrawPrimitives(firstQuad * 4, quadCount * 4, state_);
    }
    return 0;
}

int PyroDeviceImpl::GetColorOrder() {
    // Without the probe the answer is BGRA.
    return orderProbe_ != nullptr && orderProbe_->GetColorOrder() == kColorOrderRGBA
               ? hp::kPyroColorOrderRGBA
               : hp::kPyroColorOrderBGRA;
}

}  // namespace kol::impl
