// Reads the input as a ".pyro" file and, when it loads, runs every emitter
// for a few short steps and draws it, through a device that keeps nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "host/particles/PyroEmitter.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroFile.h"
#include "host/particles/PyroLibrary.h"

namespace {

namespace hp = host::particles;

// Serves the fuzz input from memory; position_ stays within 0 to size_, so the unsigned
// subtraction in Read cannot wrap.
class BytesInput : public hp::PyroFileInput {
public:
    BytesInput(const uint8_t* data, size_t size) : data_(data), size_(static_cast<uint32_t>(size)) {}

    uint32_t Read(void* buffer, uint32_t size) override {
        const uint32_t count = std::min(size, size_ - position_);
        std::memcpy(buffer, data_ + position_, count);
        position_ += count;
        return count;
    }
    uint32_t Seek(int32_t offset, int origin) override {
        const int64_t base = origin == hp::kPyroSeekCurrent ? position_
                             : origin == hp::kPyroSeekEnd   ? size_
                                                            : 0;
        // The target is clamped into the data: on 100 bytes Seek(-5, end) gives 95 and Seek(-5,
        // begin) gives 0. Any origin other than current or end counts from the start.
        position_ = static_cast<uint32_t>(std::clamp<int64_t>(base + offset, 0, size_));
        return position_;
    }
    uint32_t GetPosition() override { return position_; }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
};

// Holds the bytes of a created buffer so that every Fill is checked against its real size.
class Buffer : public hp::PyroVertexBuffer {
public:
    explicit Buffer(size_t bytes) : bytes_(bytes) {}
    int Fill(const void* data, int offset, int length, bool /*keep*/) override {
        // A fill reaching past the buffer end, or with a negative offset or length, is reported as
        // a failure instead of being copied.
        if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > bytes_.size()) {
            return -1;
        }
        std::memcpy(bytes_.data() + offset, data, length);
        return 0;
    }

private:
    std::vector<uint8_t> bytes_;
};

class NullDevice : public hp::PyroDevice {
public:
    int SetRenderState(int, int) override { return 0; }
    int SetBlendFactors(int, int) override { return 0; }
    int CreateVertexBuffer(std::unique_ptr<hp::PyroVertexBuffer>& out, int vertexCount, int vertexSize,
                           uint32_t) override {
        // The buffer is exactly vertexCount x vertexSize bytes, matching what the library asked
        // for.
        out = std::make_unique<Buffer>(static_cast<size_t>(vertexCount) * vertexSize);
        return 0;
    }
    int CreateTexture(std::unique_ptr<hp::PyroTexture>& out, const hp::PyroBitmap&) override {
        out = std::make_unique<hp::PyroTexture>();
        return 0;
    }
    int CreateBitmap(std::unique_ptr<hp::PyroBitmap>& out, const void* data, int width, int height,
                     int pitch) override {
        // The bitmap points at the caller's pixels; it copies nothing.
        out = std::make_unique<hp::PyroBitmap>(hp::PyroBitmap{data, width, height, pitch});
        return 0;
    }
    int SetTexture(int, hp::PyroTexture*) override { return 0; }
    int DrawQuads(hp::PyroVertexBuffer&, int, int) override { return 0; }
    int GetColorOrder() override { return hp::kPyroColorOrderRGBA; }
};

// Every frame decodes as a 2 x 2 picture unless it is empty.
class TinyDecoder : public hp::PyroImageDecoder {
public:
    // The output is filled even when it fails, so an empty image still takes the failure path.
    bool Decode(const uint8_t*, uint32_t size, hp::PyroDecodedImage& out) override {
        out.width = 2;
        out.height = 2;
        out.pixels.assign(16, 255);
        return size > 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 16 MiB are skipped, which also keeps the size within the 32-bit counts of
    // BytesInput.
    if (size > (1u << 24)) {
        return 0;
    }
    NullDevice device;
    hp::PyroLibrary library(512);
    library.Init(device);
    BytesInput input(data, size);
    // A PyroException from loading, textures or emitters ends the run quietly; the library is
    // still shut down after it.
    try {
        const std::unique_ptr<hp::PyroFile> file = library.LoadFile(input);
        TinyDecoder decoder;
        file->CreateTextures(device, decoder);
        for (int i = 0; i < file->GetEmitterCount(); ++i) {
            const std::unique_ptr<hp::PyroEmitter> emitter =
                library.CreateEmitter(*file, file->GetEmitter(i).name);
            for (int step = 0; step < 3; ++step) {
                // Three steps at times 0, 0.01 and 0.02, each updating, emitting and then drawing,
                // as the benchmark does.
                emitter->Update(step * 0.01f, 0.01f);
                emitter->MoveAndEmit(10.0f, 20.0f, 0.0f, step * 0.01f, 0.01f, true);
                emitter->Render();
            }
        }
    } catch (const hp::PyroException&) {
    }
    library.Shutdown();
    return 0;
}
