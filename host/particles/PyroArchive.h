#pragma once

#include <cstdint>
#include <string>

#include "host/particles/PyroHost.h"

namespace host::particles {

// Reads the little-endian words and strings of a ".pyro" file and knows how
// many bytes are left, so that no length or count is trusted beyond them.
class PyroArchive {
public:
    // Measures the input from its current position to its end.
    explicit PyroArchive(PyroFileInput& input);

    uint32_t ReadWord();
    int32_t ReadInt() { return static_cast<int32_t>(ReadWord()); }
    float ReadFloat();
    bool ReadFlag() { return ReadWord() != 0; }
    uint8_t ReadByte();
    // A length prefix of one byte, 255 then 16 bits, or 0xFFFE / 0xFFFF then 32 bits.
    std::string ReadString();
    void ReadBytes(void* buffer, uint32_t size);
    void SkipWords(uint64_t count);
    // Fails with the short-read text, before anything is read, when fewer
    // than size bytes are left.
    void Require(uint32_t size) const;

    uint32_t GetBytesLeft() const { return size_ - position_; }

private:
    PyroFileInput& input_;
    uint32_t position_ = 0;
    uint32_t size_ = 0;
};

}  // namespace host::particles
