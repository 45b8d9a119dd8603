/*
 * Test doubles for the stream interfaces. MemoryOutputStream gathers written bytes in a public
 * vector for inspection. FullDiskStream derives from it and throws the stream layer's write error
 * with ENOSPC once a write would pass its capacity. RecordingInputStream forwards each read to a
 * source it holds by reference count, noting the requested count first.
 */
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/io/StreamErrors.h"

namespace kol::testing {

// Collects the bytes written to it.
class MemoryOutputStream : public OutputStream {
public:
    explicit MemoryOutputStream(std::string name = "memory") : name_(std::move(name)) {}

    std::string GetName() const override { return name_; }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes.size()); }
    uint32_t GetPosition() override { return static_cast<uint32_t>(bytes.size()); }
    void Write(const void* data, uint32_t count) override {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + count);
    }

    std::vector<uint8_t> bytes;

private:
    std::string name_;
};

// A disk that fills up: writes beyond the capacity fail the way a file does.
class FullDiskStream : public MemoryOutputStream {
public:
    explicit FullDiskStream(size_t capacity) : MemoryOutputStream("full.dat"), capacity_(capacity) {}

    void Write(const void* data, uint32_t count) override {
        // The check comes before appending, so a refused write leaves nothing behind, and a write
        // that lands exactly on the capacity passes. Example: capacity 10 with 8 bytes held:
        // writing 2 succeeds, writing 3 throws.
        if (bytes.size() + count > capacity_) {
            impl::ThrowStreamError(impl::kWriteStreamError, GetName(), ENOSPC);
        }
        MemoryOutputStream::Write(data, count);
    }

private:
    size_t capacity_;
};

// Forwards reads to another stream and records the count of each.
class RecordingInputStream : public InputStream {
public:
    explicit RecordingInputStream(InputStream* source) : source_(source) {}

    std::string GetName() const override { return source_->GetName(); }
    uint32_t GetSize() override { return source_->GetSize(); }
    uint32_t GetPosition() override { return source_->GetPosition(); }
    // The requested count is recorded, not the count the source returns, so short reads at the end
    // do not show in counts.
    uint32_t Read(void* buffer, uint32_t count) override {
        counts.push_back(count);
        return source_->Read(buffer, count);
    }

    std::vector<uint32_t> counts;

private:
    RefCounterPtr<InputStream> source_;
};

}  // namespace kol::testing
