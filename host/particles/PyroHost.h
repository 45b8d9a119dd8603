#pragma once

// What the ".pyro" particle library needs from its host: file input, a
// graphics device with textures and vertex buffers, and the decoding of the
// shape images stored in effect files. The host implements these; the
// library never reaches a file, an image format or a drawing interface
// itself.

#include <cstdint>
#include <memory>
#include <vector>

namespace host::particles {

// Seek origins of PyroFileInput.
inline constexpr int kPyroSeekBegin = 0;
inline constexpr int kPyroSeekCurrent = 1;
inline constexpr int kPyroSeekEnd = 2;

class PyroFileInput {
public:
    virtual ~PyroFileInput() = default;
    // The bytes read; fewer than asked at the end or on an error.
    virtual uint32_t Read(void* buffer, uint32_t size) = 0;
    // The new position.
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t GetPosition() = 0;
};

// Vertex format flags of library vertices; a vertex holds the present parts
// in the order position, fourth position value, normal, colour, texture sets.
inline constexpr uint32_t kPyroVertexPosition = 1u << 0;     // x, y, z
inline constexpr uint32_t kPyroVertexReciprocalW = 1u << 2;  // a fourth position value
inline constexpr uint32_t kPyroVertexColor = 1u << 3;        // one colour word
inline constexpr uint32_t kPyroVertexNormal = 1u << 4;       // x, y, z
inline constexpr uint32_t kPyroVertexTexCoords0 = 1u << 16;  // u, v
inline constexpr uint32_t kPyroVertexTexCoords1 = 1u << 17;  // u, v

// The particle quads: position with reciprocal w, colour, one texture set (28 bytes).
inline constexpr uint32_t kPyroParticleVertexFormat = 0x1000D;
inline constexpr int kPyroParticleVertexSize = 28;
// Meshes: position, colour, one texture set (24 bytes).
inline constexpr uint32_t kPyroMeshVertexFormat = 0x10009;
inline constexpr int kPyroMeshVertexSize = 24;

// The device's render state switched by SetRenderState.
inline constexpr int kPyroRenderStateAlphaBlend = 0;

// Blend factor codes of SetBlendFactors.
inline constexpr int kPyroBlendOne = 1;
inline constexpr int kPyroBlendSourceAlpha = 4;
inline constexpr int kPyroBlendOneMinusSourceAlpha = 5;

// Answers of GetColorOrder: how the device reads the colour word of a vertex.
// The word is stored little-endian; kPyroColorOrderRGBA means its lowest byte
// is red, kPyroColorOrderBGRA that its lowest byte is blue.
inline constexpr int kPyroColorOrderBGRA = 0;
inline constexpr int kPyroColorOrderRGBA = 1;

class PyroTexture {
public:
    virtual ~PyroTexture() = default;
};

class PyroVertexBuffer {
public:
    virtual ~PyroVertexBuffer() = default;
    // Copies length bytes of library vertices to the byte offset; keep tells
    // that the vertices before the offset are still in use. Negative on failure.
    virtual int Fill(const void* data, int offset, int length, bool keep) = 0;
};

// Pixels in rows of width x 4 bytes (red, green, blue, alpha); not owned.
struct PyroBitmap {
    const void* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Every operation returns 0 on success; negative results are failures.
class PyroDevice {
public:
    virtual ~PyroDevice() = default;
    virtual int SetRenderState(int state, int value) = 0;
    virtual int SetBlendFactors(int source, int destination) = 0;
    virtual int CreateVertexBuffer(std::unique_ptr<PyroVertexBuffer>& out, int vertexCount, int vertexSize,
                                   uint32_t formatFlags) = 0;
    virtual int CreateTexture(std::unique_ptr<PyroTexture>& out, const PyroBitmap& bitmap) = 0;
    virtual int CreateBitmap(std::unique_ptr<PyroBitmap>& out, const void* data, int width, int height,
                             int pitch) = 0;
    // Null takes the texture away.
    virtual int SetTexture(int stage, PyroTexture* texture) = 0;
    virtual int DrawQuads(PyroVertexBuffer& buffer, int firstQuad, int quadCount) = 0;
    // kPyroColorOrderRGBA or kPyroColorOrderBGRA.
    virtual int GetColorOrder() = 0;
};

// Pixels decoded from an image file stored in an effect file.
struct PyroDecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 4 bytes, red, green, blue, alpha
};

class PyroImageDecoder {
public:
    virtual ~PyroImageDecoder() = default;
    // False when the bytes are no image the host can read.
    virtual bool Decode(const uint8_t* data, uint32_t size, PyroDecodedImage& out) = 0;
};

}  // namespace host::particles
