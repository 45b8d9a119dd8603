#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// The scrambled part of a data package: the file from the end of its header
// on, unscrambled with the header's parameter. Its positions count from the
// end of the header; its name is the file's name.
//
// It carries the lock that serialises the reads of the package's records:
// a record stream holds it while it positions and reads.
class DataPackageEncoderInputStream : public InputRandomAccessStream {
public:
    // The file's current position becomes position 0.
    DataPackageEncoderInputStream(InputRandomAccessStream* file, uint32_t parameter);

    std::string GetName() const override { return file_->GetName(); }
    uint32_t GetSize() override { return size_; }
    uint32_t GetPosition() override { return position_; }

    // Reads nothing at or past the end.
    uint32_t Read(void* buffer, uint32_t count) override;
    // A position before the start or past the end throws.
    void Seek(int32_t offset, SeekOrigin origin) override;
    // Reaches every position of the part, also those that a signed 32-bit
    // offset cannot.
    void SetPosition(uint32_t position);

    std::recursive_mutex& GetLock() { return lock_; }

private:
    void PlaceFile();

    RefCounterPtr<InputRandomAccessStream> file_;
    const uint32_t parameter_;
    const uint32_t start_;
    const uint32_t size_;
    uint32_t position_ = 0;
    // Where the file stands, as a position of the part; unknown after a failed read.
    std::optional<uint32_t> filePosition_ = 0;
    std::recursive_mutex lock_;
};

// "Error setting stream position "<name>". Unexpected end of stream."
[[noreturn]] void ThrowSeekPastEnd(const std::string& name);

}  // namespace kol::impl
