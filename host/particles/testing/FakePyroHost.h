/*
 * Fakes the host side that the ".pyro" library calls. MemoryPyroInput serves reads and seeks over
 * a byte string. FakePyroDevice tracks blend state and texture, counts textures and quads, and
 * creates FakePyroVertexBuffer objects whose Fill copies into a byte vector. The device keeps a
 * raw pointer to each buffer while the unique_ptr passes ownership out, so those pointers are
 * valid only as long as their owners keep the buffers. When keepDraws is set, DrawQuads copies
 * each drawn range back out of the buffer's bytes together with the state set last, so a test can
 * check both.
 */
#pragma once

// The host side of the ".pyro" library for its own tests and benchmarks: an
// input over bytes in memory and a device that keeps what it is given.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/particles/PyroHost.h"

namespace host::particles::testing {

class MemoryPyroInput : public PyroFileInput {
public:
    explicit MemoryPyroInput(std::string bytes) : bytes_(std::move(bytes)) {}

    uint32_t Read(void* buffer, uint32_t size) override {
        // The count is at most the bytes left after position_; at the end it is 0. This relies on
        // position_ never exceeding the size, which Seek's clamp keeps and Read's own advance
        // cannot break.
        const uint32_t count = std::min<uint32_t>(size, static_cast<uint32_t>(bytes_.size()) - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    uint32_t Seek(int32_t offset, int origin) override {
        // Any origin other than current or end counts from the start.
        const int64_t base = origin == kPyroSeekCurrent ? position_
                             : origin == kPyroSeekEnd   ? static_cast<int64_t>(bytes_.size())
                                                        : 0;
        // The target is computed in 64 bits and clamped to [0, size]. For example, with size 10,
        // position 4 and offset -6 from current, the position becomes 0, and an offset of 20 from
        // end becomes 10.
        position_ = static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, bytes_.size()));
        return position_;
    }
    uint32_t GetPosition() override { return position_; }

private:
    std::string bytes_;
    uint32_t position_ = 0;
};

class FakePyroVertexBuffer : public PyroVertexBuffer {
public:
    FakePyroVertexBuffer(int vertexCount, int vertexSize, uint32_t formatFlags)
        : vertexCount(vertexCount),
          vertexSize(vertexSize),
          formatFlags(formatFlags),
          bytes(static_cast<size_t>(vertexCount) * vertexSize) {}

    int Fill(const void* data, int offset, int length, bool /*keep*/) override {
        // A negative offset or length, or a range ending past the buffer, gives -1 and leaves the
        // bytes unchanged. The keep flag is ignored, and fills counts only successful copies.
        if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > bytes.size()) {
            return -1;
        }
        std::memcpy(bytes.data() + offset, data, length);
        ++fills;
        return 0;
    }

    int vertexCount;
    int vertexSize;
    uint32_t formatFlags;
    std::vector<uint8_t> bytes;
    int fills = 0;
};

class FakePyroTexture : public PyroTexture {
public:
    FakePyroTexture(int width, int height) : width(width), height(height) {}
    int width;
    int height;
};

// Keeps the buffers it makes, the state and, when asked to, a copy of every draw.
class FakePyroDevice : public PyroDevice {
public:
    struct Draw {
        std::vector<uint8_t> vertices;  // the quads' bytes in library vertices
        int quadCount = 0;
        int source = 0;
        int destination = 0;
        bool blending = false;
        const PyroTexture* texture = nullptr;
    };

    explicit FakePyroDevice(int colorOrder = kPyroColorOrderRGBA) : colorOrder(colorOrder) {}

    int SetRenderState(int state, int value) override {
        // Only alpha blending is tracked; every other state is accepted and ignored.
        if (state == kPyroRenderStateAlphaBlend) {
            blending = value != 0;
        }
        return 0;
    }
    int SetBlendFactors(int sourceFactor, int destinationFactor) override {
        source = sourceFactor;
        destination = destinationFactor;
        return 0;
    }
    int CreateVertexBuffer(std::unique_ptr<PyroVertexBuffer>& out, int vertexCount, int vertexSize,
                           uint32_t formatFlags) override {
        // With failBuffers set, creation returns -1, leaves out untouched and records nothing.
        if (failBuffers) {
            return -1;
        }
        auto buffer = std::make_unique<FakePyroVertexBuffer>(vertexCount, vertexSize, formatFlags);
        // The raw pointer is taken before the move, while buffer still holds the object.
        buffers.push_back(buffer.get());
        out = std::move(buffer);
        return 0;
    }
    int CreateTexture(std::unique_ptr<PyroTexture>& out, const PyroBitmap& bitmap) override {
        // A texture keeps only the bitmap's width and height, not its pixels.
        out = std::make_unique<FakePyroTexture>(bitmap.width, bitmap.height);
        ++textures;
        return 0;
    }
    int CreateBitmap(std::unique_ptr<PyroBitmap>& out, const void* data, int width, int height,
                     int pitch) override {
        // The bitmap stores the caller's data pointer, so the pixels must stay alive as long as
        // the bitmap is used.
        out = std::make_unique<PyroBitmap>(PyroBitmap{data, width, height, pitch});
        return 0;
    }
    int SetTexture(int /*stage*/, PyroTexture* value) override {
        texture = value;
        return 0;
    }
    int DrawQuads(PyroVertexBuffer& buffer, int firstQuad, int quadCount) override {
        // quadsDrawn grows even when draws are not kept.
        quadsDrawn += quadCount;
        if (keepDraws) {
            // The downcast holds only for buffers this device created.
            const auto& fake = static_cast<const FakePyroVertexBuffer&>(buffer);
            const size_t quadBytes = static_cast<size_t>(fake.vertexSize) * 4;
            // A quad is four vertices, so quad i starts at i * vertexSize * 4 bytes; with
            // vertexSize 24, firstQuad 2 starts at byte 192.
            const auto begin = fake.bytes.begin() + static_cast<std::ptrdiff_t>(firstQuad * quadBytes);
            draws.push_back(
                {std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(quadCount * quadBytes)),
                 quadCount, source, destination, blending, texture});
        }
        return 0;
    }
    int GetColorOrder() override { return colorOrder; }

    int colorOrder;
    bool failBuffers = false;
    // Draws are copied by default; clearing this keeps only the counters and state.
    bool keepDraws = true;
    bool blending = false;
    int source = 0;
    int destination = 0;
    PyroTexture* texture = nullptr;
    int textures = 0;
    // The total of every quadCount passed to DrawQuads.
    long quadsDrawn = 0;
    std::vector<FakePyroVertexBuffer*> buffers;  // owned by the library and the files
    std::vector<Draw> draws;
};

}  // namespace host::particles::testing
