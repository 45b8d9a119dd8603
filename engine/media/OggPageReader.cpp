/*
 * Feeds an engine stream into the Ogg synchroniser in blocks of at most kReadBlockSize bytes and
 * takes complete pages back out, counting any bytes skipped between pages.
 */
#include "engine/media/OggPageReader.h"

#include "engine/core/base/Exception.h"

namespace kol::impl {

namespace {

constexpr uint32_t kReadBlockSize = 8192;

}  // namespace

OggPageReader::OggPageReader(const RefCounterPtr<InputStream>& stream)
    : stream_(stream), size_(stream->GetSize()) {
    ogg_sync_init(&sync_);
}

OggPageReader::~OggPageReader() {
    ogg_sync_clear(&sync_);
}

bool OggPageReader::TakePage(ogg_page& page) {
    for (;;) {
        const long result = ogg_sync_pageseek(&sync_, &page);
        // A positive result is a page and 0 means more data is needed; a negative result is the
        // number of bytes skipped, which are counted before the seek is tried again.
        if (result > 0) {
            return true;
        }
        if (result == 0) {
            return false;
        }
        skippedBytes_ += uint64_t(-result);
    }
}

bool OggPageReader::ReadData() {
    uint32_t read = 0;
    try {
        const uint32_t position = stream_->GetPosition();
        if (position >= size_) {
            return false;
        }
        // The last block is cut to what remains: with a size of 10000 at position 8192, 1808 bytes
        // are read.
        const uint32_t count = std::min(kReadBlockSize, size_ - position);
        char* buffer = ogg_sync_buffer(&sync_, long(count));
        if (buffer == nullptr) {
            return false;
        }
        read = stream_->Read(buffer, count);
    } catch (const Exception&) {
        read = 0;
    }
    ogg_sync_wrote(&sync_, long(read));
    return read > 0;
}

}  // namespace kol::impl
