/*
 * Presents the bytes of a package file after its header as an unscrambled random-access stream.
 * Reads clamp to the part's size, place the underlying file only when needed, and unscramble with
 * ScrambleDataPackageBytes keyed by the part's own position. Seek and SetPosition only move the
 * logical position; the file catches up at the next read.
 */
#include "engine/core/io/DataPackageEncoderInputStream.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/io/DataPackageFormat.h"
#include "engine/core/io/StreamErrors.h"

namespace kol::impl {

namespace {

// Positions the file anywhere below 4 GiB through seeks of at most 2 GiB.
void SeekFile(InputRandomAccessStream& file, uint32_t position) {
    // 2^31 - 1, the largest offset a signed 32-bit Seek accepts.
    constexpr uint32_t kLargestSeek = std::numeric_limits<int32_t>::max();
    uint32_t done = std::min(position, kLargestSeek);
    file.Seek(static_cast<int32_t>(done), SeekOriginBegin);
    // E.g. position 3,000,000,000: the first seek goes to 2,147,483,647 and one relative step of
    // 852,516,353 finishes it.
    while (done < position) {
        const uint32_t step = std::min(position - done, kLargestSeek);
        file.Seek(static_cast<int32_t>(step), SeekOriginCurrent);
        done += step;
    }
}

}  // namespace

void ThrowSeekPastEnd(const std::string& name) {
    std::ostringstream message;
    message << kSetPositionError << " \"" << name << "\". "
            << "Unexpected end of stream.";
    ThrowException(message);
}

DataPackageEncoderInputStream::DataPackageEncoderInputStream(InputRandomAccessStream* file,
                                                             uint32_t parameter)
    : file_(file), parameter_(parameter), start_(file->GetPosition()), size_(file->GetSize() - start_) {}

uint32_t DataPackageEncoderInputStream::Read(void* buffer, uint32_t count) {
    if (position_ >= size_) {
        return 0;
    }
    const uint32_t amount = std::min(count, size_ - position_);
    PlaceFile();
    // Cleared before reading so that, if the read throws, the next PlaceFile seeks instead of
    // trusting a stale position.
    filePosition_.reset();
    const uint32_t done = file_->Read(buffer, amount);
    // The key depends on the position within the part, so bytes unscramble the same whatever the
    // sizes of the reads.
    ScrambleDataPackageBytes(parameter_, position_, static_cast<uint8_t*>(buffer), done);
    position_ += done;
    filePosition_ = position_;
    return done;
}

void DataPackageEncoderInputStream::Seek(int32_t offset, SeekOrigin origin) {
    // 64-bit so that an offset added to a position near 4 GiB cannot wrap; e.g. offset -10 from
    // position 4 gives -6 and throws.
    int64_t target = offset;
    if (origin == SeekOriginCurrent) {
        target += position_;
    } else if (origin == SeekOriginEnd) {
        target += size_;
    }
    if (target < 0 || target > size_) {
        ThrowSeekPastEnd(GetName());
    }
    position_ = static_cast<uint32_t>(target);
}

void DataPackageEncoderInputStream::SetPosition(uint32_t position) {
    if (position > size_) {
        ThrowSeekPastEnd(GetName());
    }
    position_ = position;
}

// The file is moved only when it does not stand where the next read begins.
void DataPackageEncoderInputStream::PlaceFile() {
    if (filePosition_ == position_) {
        return;
    }
    filePosition_.reset();
    SeekFile(*file_, start_ + position_);
    filePosition_ = position_;
}

}  // namespace kol::impl
