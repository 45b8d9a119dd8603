/*
 * Reads one record's bytes out of the package's shared encoder stream, keeping a private position
 * so that several record streams of one package can interleave their reads.
 */
#include "engine/core/io/DataPackageRecordStream.h"

#include <algorithm>

#include "engine/core/base/CriticalSectionGuard.h"

namespace kol::impl {

DataPackageRecordStream::DataPackageRecordStream(DataPackageEncoderInputStream* package,
                                                 DataPackageEntry entry)
    : package_(package), entry_(std::move(entry)) {}

uint32_t DataPackageRecordStream::Read(void* buffer, uint32_t count) {
    if (position_ >= entry_.storedSize) {
        return 0;
    }
    const uint32_t amount = std::min(count, entry_.storedSize - position_);
    uint32_t done = 0;
    {
        // Positioning and reading happen under the package's lock because another record stream
        // may move the shared stream between them; for the same reason, the absolute position is
        // set on every read.
        CriticalSectionGuard guard(&package_->GetLock());
        package_->SetPosition(entry_.offset + position_);
        done = package_->Read(buffer, amount);
    }
    position_ += done;
    return done;
}

void DataPackageRecordStream::Seek(int32_t offset, SeekOrigin origin) {
    // 64-bit so that the sum cannot wrap before the range check.
    int64_t target = offset;
    if (origin == SeekOriginCurrent) {
        target += position_;
    } else if (origin == SeekOriginEnd) {
        target += entry_.storedSize;
    }
    if (target < 0 || target > entry_.storedSize) {
        ThrowSeekPastEnd(GetName());
    }
    position_ = static_cast<uint32_t>(target);
}

}  // namespace kol::impl
