/*
 * Implements the shared stream helpers. It recovers random access from a plain input stream and
 * reads exactly, treating a short read as the end. It skips bytes in small pieces, and reads a
 * whole count into a vector or string while growing the buffer step by step.
 */
#include "engine/core/io/Stream.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/core/base/Exception.h"

namespace kol {

namespace {

constexpr uint32_t kSkipPieceSize = 4096;

// A stream's claimed size is not trusted with one allocation: the buffer grows
// one step at a time, as the data arrives.
constexpr uint32_t kReadStepSize = 1u << 20;

[[noreturn]] void ThrowTooLargeForMemory(const InputStream& stream, uint32_t count) {
    std::ostringstream message;
    message << "Error reading stream \"" << stream.GetName() << "\"."
            << " Data is too large to fit in memory"
            << " (" << count << "b).";
    ThrowException(message);
}

template <typename Buffer>
void ReadInSteps(Buffer& buffer, InputStream& stream, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
        // A claimed count of 2.5 MiB reads 1 MiB, then 1 MiB, then 0.5 MiB. A stream that ends
        // early throws at its first short step, before the rest is allocated.
        const uint32_t step = std::min(count - done, kReadStepSize);
        try {
            buffer.resize(done + step);
        } catch (const std::bad_alloc&) {
            ThrowTooLargeForMemory(stream, count);
        } catch (const std::length_error&) {
            ThrowTooLargeForMemory(stream, count);
        }
        ReadStreamExactly(stream, step, buffer.data() + done);
        done += step;
    }
}

}  // namespace

RefCounterPtr<InputRandomAccessStream> InputStream::GetRandomAccessStream(
    const RefCounterPtr<InputStream>& stream) {
    // dynamic_cast checks the stream's actual type, so a stream without random access gives null
    // and throws here instead of being misused.
    auto* randomAccess = dynamic_cast<InputRandomAccessStream*>(stream.Get());
    if (randomAccess == nullptr) {
        std::ostringstream message;
        message << "Stream has no random access \"" << stream->GetName() << "\".";
        ThrowException(message);
    }
    return RefCounterPtr<InputRandomAccessStream>(randomAccess);
}

void ReadStreamExactly(InputStream& stream, uint32_t count, void* buffer) {
    if (stream.Read(buffer, count) < count) {
        std::ostringstream message;
        message << "Error reading stream \"" << stream.GetName() << "\"."
                << " Unexpected end of stream.";
        ThrowException(message);
    }
}

void SkipStreamBytes(InputStream& stream, uint32_t count) {
    // The buffer is sized to the smaller of count and 4096, so skipping 100 bytes allocates 100
    // and skipping 0 allocates nothing.
    std::vector<uint8_t> piece(std::min(count, kSkipPieceSize));
    while (count > 0) {
        const uint32_t size = std::min(count, kSkipPieceSize);
        ReadStreamExactly(stream, size, piece.data());
        count -= size;
    }
}

void ReadStreamBytes(std::vector<uint8_t>& bytes, InputStream& stream, uint32_t count) {
    bytes.clear();
    ReadInSteps(bytes, stream, count);
}

void ReadStreamToString(std::string& text, InputStream& stream, uint32_t count) {
    if (count == 0) {
        return;
    }
    text.clear();
    ReadInSteps(text, stream, count);
}

}  // namespace kol
