#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"

namespace kol {

// Where a seek offset counts from. Note the order: 2, not 0, is the beginning.
// Any value other than 0 and 1 counts from the beginning.
enum SeekOrigin : int {
    SeekOriginCurrent = 0,
    SeekOriginEnd = 1,
    SeekOriginBegin = 2,
};

class InputRandomAccessStream;

// The byte streams of the engine. Sizes, positions and counts are 32-bit. The
// reference count is a virtual base, so a stream that is both an input and an
// output stream has one count and one Stream.
class Stream : public virtual RefCounter {
public:
    // A file stream's path, or the name given to a memory stream; used in messages.
    virtual std::string GetName() const = 0;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t GetPosition() = 0;
};

class InputStream : public virtual Stream {
public:
    // Reads up to count bytes into the buffer and returns how many arrived.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;

    // The same stream as a random-access stream; throws when it is none. The stream
    // comes as a counted pointer because the result shares it.
    static RefCounterPtr<InputRandomAccessStream> GetRandomAccessStream(
        const RefCounterPtr<InputStream>& stream);
};

class OutputStream : public virtual Stream {
public:
    // Writes all count bytes or throws.
    virtual void Write(const void* data, uint32_t count) = 0;
};

class RandomAccessStream : public virtual Stream {
public:
    virtual void Seek(int32_t offset, SeekOrigin origin) = 0;
};

class InputRandomAccessStream : public InputStream, public RandomAccessStream {};

class OutputRandomAccessStream : public OutputStream, public RandomAccessStream {};

// Reads count bytes with one read; fewer bytes mean the end of the stream and throw.
void ReadStreamExactly(InputStream& stream, uint32_t count, void* buffer);
// Reads and drops count bytes, in pieces of at most 4096 bytes.
void SkipStreamBytes(InputStream& stream, uint32_t count);
// Makes the vector exactly count bytes read from the stream; count 0 empties it.
void ReadStreamBytes(std::vector<uint8_t>& bytes, InputStream& stream, uint32_t count);
// Makes the text exactly count bytes read from the stream; count 0 leaves it as it was.
void ReadStreamToString(std::string& text, InputStream& stream, uint32_t count);

}  // namespace kol
