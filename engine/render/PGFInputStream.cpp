/*
 * Adapts an engine input stream to libpgf's stream interface, for reading only. Reads draw first
 * on the bytes that LookAhead buffered and then on the engine stream. GetPos reports the position
 * as libpgf sees it, which excludes buffered bytes not yet handed out.
 */
#include "engine/render/PGFInputStream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/base/Exception.h"

namespace kol::impl {

void PGFInputStream::Write(int*, void*) {
    throw IOException(kUnsupportedOperation);
}

void PGFInputStream::SetPos(short, INT64) {
    throw IOException(kUnsupportedOperation);
}

uint32_t PGFInputStream::ReadEngineStream(void* buffer, uint32_t count) {
    try {
        return stream_.Read(buffer, count);
    } catch (const Exception&) {
        throw IOException(kReadFailure);
    }
}

void PGFInputStream::Read(int* count, void* buffer) {
    // A negative count reads nothing. On return, count holds the number of bytes actually
    // delivered.
    const uint32_t wanted = static_cast<uint32_t>(std::max(*count, 0));
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t fromLookAhead =
        static_cast<uint32_t>(std::min<size_t>(wanted, lookAhead_.size() - lookAheadUsed_));
    if (fromLookAhead > 0) {
        std::memcpy(out, lookAhead_.data() + lookAheadUsed_, fromLookAhead);
        lookAheadUsed_ += fromLookAhead;
    }
    uint32_t read = fromLookAhead;
    if (wanted > read) {
        read += ReadEngineStream(out + read, wanted - read);
    }
    *count = static_cast<int>(read);
}

UINT64 PGFInputStream::GetPos() const {
    // Unread look-ahead bytes are subtracted: with 16 bytes held and 4 handed out, an engine
    // position of 16 reports 4.
    return stream_.GetPosition() - (lookAhead_.size() - lookAheadUsed_);
}

const std::vector<uint8_t>& PGFInputStream::LookAhead(uint32_t count) {
    const size_t held = lookAhead_.size();
    if (count > held) {
        // The buffer grows to count and then shrinks to what the stream supplied, so a short
        // stream leaves fewer bytes held.
        lookAhead_.resize(count);
        const uint32_t read = ReadEngineStream(lookAhead_.data() + held, static_cast<uint32_t>(count - held));
        lookAhead_.resize(held + read);
    }
    return lookAhead_;
}

}  // namespace kol::impl
