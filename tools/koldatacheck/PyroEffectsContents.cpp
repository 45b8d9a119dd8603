/*
 * Lets the engine's particle library parse a ".pyro" file held in memory, with no graphics device
 * behind it. BytesInput serves the library's reads and seeks from a byte vector. NullDevice
 * returns inert vertex buffers, textures and bitmaps, so the file's meshes can be built without
 * drawing anything. ReadPyroEmitters builds a PyroFile over both, collects each emitter's name,
 * and returns the library's message when it throws.
 */
#include "tools/koldatacheck/PyroEffectsContents.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "host/particles/PyroException.h"
#include "host/particles/PyroFile.h"

namespace kol::impl {

namespace {

namespace hp = host::particles;

class BytesInput : public hp::PyroFileInput {
public:
    explicit BytesInput(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    uint32_t Read(void* buffer, uint32_t size) override {
        // position_ never passes size(), because Seek clamps and Read advances only by what it
        // copied, so the subtraction cannot wrap. At the end of the data it copies nothing and
        // returns 0.
        const size_t count = std::min<size_t>(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return uint32_t(count);
    }

    uint32_t Seek(int32_t offset, int origin) override {
        const int64_t base = origin == hp::kPyroSeekBegin     ? 0
                             : origin == hp::kPyroSeekCurrent ? int64_t(position_)
                                                              : int64_t(bytes_.size());
        // Any origin other than begin or current counts from the end. The target is clamped into
        // [0, size]: with 10 bytes, Seek(-4, current) from 2 lands on 0, and Seek(5, end) lands on
        // 10. The new position is returned.
        position_ = size_t(std::clamp<int64_t>(base + offset, 0, int64_t(bytes_.size())));
        return uint32_t(position_);
    }

    uint32_t GetPosition() override { return uint32_t(position_); }

private:
    // A reference, not a copy: the vector must outlive the input, which ReadPyroEmitters keeps by
    // using the input only within its own call.
    const std::vector<uint8_t>& bytes_;
    size_t position_ = 0;
};

class NullVertexBuffer : public hp::PyroVertexBuffer {
public:
    int Fill(const void* /*data*/, int /*offset*/, int /*length*/, bool /*keep*/) override { return 0; }
};

class NullTexture : public hp::PyroTexture {};

// Makes what the file's meshes ask for and draws nothing.
class NullDevice : public hp::PyroDevice {
public:
    int SetRenderState(int /*state*/, int /*value*/) override { return 0; }
    int SetBlendFactors(int /*source*/, int /*destination*/) override { return 0; }
    int CreateVertexBuffer(std::unique_ptr<hp::PyroVertexBuffer>& out, int /*vertexCount*/,
                           int /*vertexSize*/, uint32_t /*formatFlags*/) override {
        out = std::make_unique<NullVertexBuffer>();
        return 0;
    }
    int CreateTexture(std::unique_ptr<hp::PyroTexture>& out, const hp::PyroBitmap& /*bitmap*/) override {
        out = std::make_unique<NullTexture>();
        return 0;
    }
    int CreateBitmap(std::unique_ptr<hp::PyroBitmap>& out, const void* data, int width, int height,
                     int pitch) override {
        // Wraps the library's data pointer with its width, height and pitch; CreateTexture ignores
        // the bitmap, so the pixels are never uploaded.
        out = std::make_unique<hp::PyroBitmap>(hp::PyroBitmap{data, width, height, pitch});
        return 0;
    }
    int SetTexture(int /*stage*/, hp::PyroTexture* /*texture*/) override { return 0; }
    int DrawQuads(hp::PyroVertexBuffer& /*buffer*/, int /*firstQuad*/, int /*quadCount*/) override {
        return 0;
    }
    int GetColorOrder() override { return hp::kPyroColorOrderRGBA; }
};

}  // namespace

std::string ReadPyroEmitters(const std::vector<uint8_t>& bytes, std::vector<std::string>& names) {
    BytesInput input(bytes);
    NullDevice device;
    try {
        const hp::PyroFile file(input, device);
        // Names are appended to whatever the caller's vector already holds. An exception thrown
        // while the loop runs leaves the names added so far.
        for (int index = 0; index < file.GetEmitterCount(); ++index) {
            names.push_back(file.GetEmitter(index).name);
        }
    } catch (const hp::PyroException& failure) {
        // Only PyroException is caught; its message becomes the answer, and an empty string means
        // the file was read.
        return failure.what();
    }
    return std::string();
}

}  // namespace kol::impl
