#pragma once

#include <libpgf/PGFstream.h>

#include <cstdint>
#include <vector>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// Lets libpgf read an engine input stream for the time of one decode. Writing
// and positioning are refused with code kUnsupportedOperation; a failed read of
// the engine stream becomes code kReadFailure.
class PGFInputStream : public CPGFStream {
public:
    static constexpr OSError kUnsupportedOperation = -111;
    static constexpr OSError kReadFailure = -222;

    explicit PGFInputStream(InputStream& stream) : stream_(stream) {}

    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short mode, INT64 offset) override;
    UINT64 GetPos() const override;
    bool IsValid() const override { return true; }

    // Before the first read: holds up to count bytes ahead, reading those that
    // an earlier look did not, so that the decoder can check the header before
    // libpgf sees it; later reads hand them out first. Fewer are held when the
    // stream ends.
    const std::vector<uint8_t>& LookAhead(uint32_t count);

private:
    uint32_t ReadEngineStream(void* buffer, uint32_t count);

    InputStream& stream_;
    std::vector<uint8_t> lookAhead_;
    size_t lookAheadUsed_ = 0;
};

}  // namespace kol::impl
