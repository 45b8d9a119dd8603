#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// Reads zlib-compressed bytes (RFC 1950) from a source stream and hands out the
// plain bytes. Not random access.
class ZlibInputStream : public InputStream {
public:
    // The declared size is what GetSize reports; it is never checked against the data.
    ZlibInputStream(InputStream* source, uint32_t declaredSize);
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
    std::array<Bytef, 16384> input_;
    z_stream zip_{};
    uint32_t declaredSize_;
    uint32_t position_ = 0;
};

void CreateZlibInputStream(RefCounterPtr<InputStream>& out, InputStream* source, uint32_t declaredSize);

}  // namespace kol::impl
