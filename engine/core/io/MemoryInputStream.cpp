/*
 * Serves reads and seeks from a memory block the caller owns, keeping only a 32-bit position that
 * is checked against the block's size.
 */
#include "engine/core/io/MemoryInputStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/core/io/StreamErrors.h"

namespace kol {

MemoryInputStream::MemoryInputStream(const void* data, uint32_t size, std::string name)
    : data_(static_cast<const uint8_t*>(data)), size_(size), name_(std::move(name)) {}

uint32_t MemoryInputStream::Read(void* buffer, uint32_t count) {
    if (position_ >= size_ || count == 0) {
        return 0;
    }
    // The check above ensures position_ < size_, so the subtraction cannot underflow; a read of
    // 100 bytes at position 90 of 95 copies 5.
    const uint32_t available = std::min(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, available);
    position_ += available;
    return available;
}

void MemoryInputStream::Seek(int32_t offset, SeekOrigin origin) {
    int64_t base = 0;
    if (origin == SeekOriginCurrent) {
        base = position_;
    } else if (origin == SeekOriginEnd) {
        base = size_;
    }
    // The target is computed in 64 bits so that a negative or overflowing target is caught:
    // position 4 with offset -6 from the current position gives -2 and throws.
    const int64_t target = base + offset;
    if (target < 0 || target > std::numeric_limits<uint32_t>::max()) {
        // What a file stream reports for a seek before its start.
        impl::ThrowStreamPositionError(impl::kSetPositionError, name_, EINVAL);
    }
    position_ = static_cast<uint32_t>(target);
}

}  // namespace kol
