#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/io/Stream.h"

// zlib's stream state; only the stream's source file sees zlib's header.
struct z_stream_s;

namespace kol::impl {

// Reads zlib-compressed bytes (RFC 1950) from a source stream and hands out the
// plain bytes. Not random access.
class ZlibInputStream : public InputStream {
public:
    // The declared size is what GetSize reports; it is never checked against the data.
    ZlibInputStream(const RefCounterPtr<InputStream>& source, uint32_t declaredSize);
    ~ZlibInputStream() override;

    // The source's name.
    std::string GetName() const override { return source_->GetName(); }
    uint32_t GetSize() override { return declaredSize_; }
    // Plain bytes handed out so far.
    uint32_t GetPosition() override { return position_; }

    // Fills the buffer unless the compressed data (or the source) ends first;
    // after the end it reads nothing.
    uint32_t Read(void* buffer, uint32_t count) override;

private:
    RefCounterPtr<InputStream> source_;
    std::array<uint8_t, 16384> input_;
    std::unique_ptr<z_stream_s> zip_;
    uint32_t declaredSize_;
    uint32_t position_ = 0;
};

void CreateZlibInputStream(RefCounterPtr<InputStream>& out, const RefCounterPtr<InputStream>& source,
                           uint32_t declaredSize);

}  // namespace kol::impl
