/*
 * Gives the fuzz targets a file reader over a copy of the input bytes, and a driver that opens a
 * decoder on it and reads it to its end.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sound/Decoder.h"

namespace host::sound::fuzz {

// A reader over the fuzzer's bytes.
class BytesReader : public FileReader {
public:
    BytesReader(const uint8_t* data, size_t size) : bytes_(data, data + size) {}

    int32_t Read(void* buffer, int32_t count) override {
        const int64_t left = int64_t(bytes_.size()) - position_;
        // A negative count, or a position already at the end, yields 0.
        const int32_t arrived = int32_t(std::max<int64_t>(0, std::min<int64_t>(count, left)));
        if (arrived > 0) {
            std::copy_n(bytes_.data() + position_, arrived, static_cast<uint8_t*>(buffer));
        }
        position_ += arrived;
        return arrived;
    }
    bool Seek(int32_t position, bool relative) override {
        const int64_t target = int64_t(position) + (relative ? position_ : 0);
        // Seeking to exactly the end is allowed; going beyond it or before the start fails and
        // keeps the position.
        if (target < 0 || target > int64_t(bytes_.size())) {
            return false;
        }
        position_ = int32_t(target);
        return true;
    }
    int32_t GetSize() override { return int32_t(bytes_.size()); }
    int32_t GetPosition() override { return position_; }
    std::string GetFileName() const override { return "fuzz"; }

private:
    std::vector<uint8_t> bytes_;
    int32_t position_ = 0;
};

// Opens a decoder and decodes everything, twice when it can rewind.
inline void DecodeEverything(std::unique_ptr<Decoder> (*open)(const kol::RefCounterPtr<FileReader>&),
                             const uint8_t* data, size_t size) {
    std::unique_ptr<Decoder> decoder = open(kol::MakeRef<BytesReader>(data, size));
    if (!decoder) {
        return;
    }
    std::vector<uint8_t> buffer(4096);
    // Reads until the decoder answers 0, then rewinds for a second pass; a failed rewind ends the
    // loop, and the rewind after the second pass only exercises Rewind.
    for (int pass = 0; pass < 2; ++pass) {
        while (decoder->Read(buffer.data(), buffer.size()) != 0) {
        }
        if (!decoder->Rewind()) {
            break;
        }
    }
}

}  // namespace host::sound::fuzz
