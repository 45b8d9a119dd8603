#pragma once

#include <cstdint>
#include <string>

#include "engine/core/io/Stream.h"

namespace kol {

// A random-access input stream over a block of memory. It neither copies nor
// owns the block: the creator keeps it alive as long as the stream.
class MemoryInputStream : public InputRandomAccessStream {
public:
    MemoryInputStream(const void* data, uint32_t size, std::string name);

    std::string GetName() const override { return name_; }
    uint32_t GetSize() override { return size_; }
    uint32_t GetPosition() override { return position_; }

    // Reads nothing once the position is at or past the end.
    uint32_t Read(void* buffer, uint32_t count) override;
    // A position past the end is allowed; one before the start throws.
    void Seek(int32_t offset, SeekOrigin origin) override;

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
    std::string name_;
};

}  // namespace kol
