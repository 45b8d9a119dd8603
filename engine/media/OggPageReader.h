#pragma once

#include <ogg/ogg.h>

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"

namespace kol::impl {

// Reads an engine stream in blocks into the Ogg page synchroniser and hands out
// complete pages. Read errors end the data quietly.
class OggPageReader {
public:
    explicit OggPageReader(const RefCounterPtr<InputStream>& stream);
    ~OggPageReader();
    OggPageReader(const OggPageReader&) = delete;
    OggPageReader& operator=(const OggPageReader&) = delete;

    // The next complete page of the data read so far; false when more data
    // must be read first. Bytes between pages are skipped and counted.
    bool TakePage(ogg_page& page);
    // Reads up to one block; false at the end of the data or on a read error.
    bool ReadData();

    uint64_t GetSkippedBytes() const { return skippedBytes_; }

private:
    RefCounterPtr<InputStream> stream_;
    uint32_t size_;
    ogg_sync_state sync_{};
    uint64_t skippedBytes_ = 0;
};

}  // namespace kol::impl
