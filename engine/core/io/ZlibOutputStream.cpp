/*
 * Compresses bytes written to it as a zlib stream and passes the output to a destination stream
 * one buffer at a time. Write feeds deflate and flushes the buffer whenever it fills; Finish
 * drains the rest with Z_FINISH and writes the last partial buffer. The destructor finishes if
 * nobody did, dropping its errors.
 */
#include "engine/core/io/ZlibOutputStream.h"

#include <zlib.h>

#include "engine/core/io/ZipErrors.h"

namespace kol::impl {

namespace {

constexpr int kCompressionLevel = 6;
// Window bits of 15 select a 32 KB window with the zlib header and trailer, rather than raw
// deflate or gzip.
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

}  // namespace

ZlibOutputStream::ZlibOutputStream(OutputStream* destination)
    : destination_(destination), zip_(std::make_unique<z_stream>()) {
    const int result = deflateInit2(zip_.get(), kCompressionLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                                    Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        ThrowZipError(kInitZipError, destination_->GetName(), result);
    }
    // The output buffer starts empty and whole; WriteBuffer resets it the same way after each
    // flush.
    zip_->next_out = output_.data();
    zip_->avail_out = output_.size();
}

ZlibOutputStream::~ZlibOutputStream() {
    if (!finishCalled_) {
        // Nobody asked whether the data arrived; an error was logged when it was raised.
        try {
            Finish();
        } catch (...) {
        }
    }
    deflateEnd(zip_.get());
}

void ZlibOutputStream::Write(const void* data, uint32_t count) {
    if (count == 0) {
        return;
    }
    // zlib reads its input through a non-const pointer but does not change it.
    zip_->next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    zip_->avail_in = count;
    while (zip_->avail_in > 0) {
        // Flush only a full buffer before deflating, so deflate has room to make progress.
        if (zip_->avail_out == 0) {
            WriteBuffer();
        }
        const int result = deflate(zip_.get(), Z_NO_FLUSH);
        if (result != Z_OK) {
            ThrowZipError(kCompressZipError, GetName(), result);
        }
    }
    total_ += count;
}

void ZlibOutputStream::Finish() {
    if (finished_) {
        return;
    }
    // Set before the work, so a throw here still keeps the destructor from retrying; finished_
    // marks only a finish that completed.
    finishCalled_ = true;
    zip_->next_in = nullptr;
    zip_->avail_in = 0;
    for (;;) {
        if (zip_->avail_out == 0) {
            WriteBuffer();
        }
        const int result = deflate(zip_.get(), Z_FINISH);
        if (result == Z_STREAM_END) {
            break;
        }
        if (result != Z_OK) {
            ThrowZipError(kCompressZipError, GetName(), result);
        }
    }
    WriteBuffer();
    finished_ = true;
}

void ZlibOutputStream::WriteBuffer() {
    const uint32_t used = output_.size() - zip_->avail_out;
    if (used > 0) {
        destination_->Write(output_.data(), used);
    }
    zip_->next_out = output_.data();
    zip_->avail_out = output_.size();
}

void CreateZlibOutputStream(RefCounterPtr<ZlibOutputStream>& out, OutputStream* destination) {
    out = MakeRef<ZlibOutputStream>(destination);
}

}  // namespace kol::impl
