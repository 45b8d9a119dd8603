#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/io/Stream.h"

// zlib's stream state; only the stream's source file sees zlib's header.
struct z_stream_s;

namespace kol::impl {

// Compresses the bytes written to it into the zlib format (RFC 1950, default
// compression) and writes them to a destination stream. Not random access.
//
// The compressed data is complete only after Finish. A writer that must know
// the data arrived (a save) calls Finish, which reports every error; the
// destructor finishes an unfinished stream as well as it can and keeps quiet.
class ZlibOutputStream : public OutputStream {
public:
    explicit ZlibOutputStream(OutputStream* destination);
    ~ZlibOutputStream() override;

    // The destination's name.
    std::string GetName() const override { return destination_->GetName(); }
    // Both are the plain bytes accepted so far.
    uint32_t GetSize() override { return total_; }
    uint32_t GetPosition() override { return total_; }

    void Write(const void* data, uint32_t count) override;
    // Writes the rest of the compressed data; later writes throw. Calling it
    // again after it succeeded does nothing.
    void Finish();

private:
    void WriteBuffer();

    RefCounterPtr<OutputStream> destination_;
    std::array<uint8_t, 16384> output_;
    std::unique_ptr<z_stream_s> zip_;
    uint32_t total_ = 0;
    bool finishCalled_ = false;
    bool finished_ = false;
};

void CreateZlibOutputStream(RefCounterPtr<ZlibOutputStream>& out, OutputStream* destination);

}  // namespace kol::impl
