/*
 * Inflates zlib data pulled from a source stream in chunks of up to the input buffer's size into
 * the caller's buffer. The z_stream keeps unread compressed bytes between Read calls, so a chunk
 * fetched for one read feeds later ones.
 */
#include "engine/core/io/ZlibInputStream.h"

#include <zlib.h>

#include "engine/core/io/ZipErrors.h"

namespace kol::impl {

ZlibInputStream::ZlibInputStream(const RefCounterPtr<InputStream>& source, uint32_t declaredSize)
    : source_(source), zip_(std::make_unique<z_stream>()), declaredSize_(declaredSize) {
    const int result = inflateInit(zip_.get());
    if (result != Z_OK) {
        ThrowZipError(kInitZipError, source_->GetName(), result);
    }
}

ZlibInputStream::~ZlibInputStream() {
    inflateEnd(zip_.get());
}

uint32_t ZlibInputStream::Read(void* buffer, uint32_t count) {
    if (count == 0) {
        return 0;
    }
    zip_->next_out = static_cast<Bytef*>(buffer);
    zip_->avail_out = count;
    while (zip_->avail_out > 0) {
        // Refill only once zlib has used every fetched byte; refilling sooner would drop the rest
        // of the previous chunk.
        if (zip_->avail_in == 0) {
            const uint32_t arrived = source_->Read(input_.data(), input_.size());
            if (arrived == 0) {
                break;
            }
            zip_->next_in = input_.data();
            zip_->avail_in = arrived;
        }
        const int result = inflate(zip_.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            break;
        }
        if (result != Z_OK) {
            ThrowZipError(kDecompressZipError, GetName(), result);
        }
    }
    // A short read means the data or the source ended; the position counts only bytes produced.
    const uint32_t done = count - zip_->avail_out;
    position_ += done;
    return done;
}

void CreateZlibInputStream(RefCounterPtr<InputStream>& out, const RefCounterPtr<InputStream>& source,
                           uint32_t declaredSize) {
    out = MakeRef<ZlibInputStream>(source, declaredSize);
}

}  // namespace kol::impl
