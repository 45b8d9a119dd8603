/*
 * Reads a ".pyro" byte stream through PyroFileInput and counts what it consumes against the size
 * measured at construction. Every read passes through ReadBytes, which calls Require first. A
 * length or count larger than the bytes left therefore throws PyroException with the short-read
 * text instead of reading past the end.
 */
#include "host/particles/PyroArchive.h"

#include <cstdio>
#include <cstring>

#include "host/particles/PyroException.h"

namespace host::particles {

namespace {

[[noreturn]] void ThrowShortRead(uint32_t asked, uint32_t got) {
    char text[96];
    std::snprintf(text, sizeof text, "Archive serialization error: Cannot read %u bytes, %u readed", asked,
                  got);
    throw PyroException(text);
}

}  // namespace

PyroArchive::PyroArchive(PyroFileInput& input) : input_(input) {
    const uint32_t start = input.GetPosition();
    const uint32_t end = input.Seek(0, kPyroSeekEnd);
    input.Seek(static_cast<int32_t>(start), kPyroSeekBegin);
    // If the input is already at or past its end, the size is 0, so every later read fails in
    // Require.
    size_ = end > start ? end - start : 0;
}

void PyroArchive::Require(uint32_t size) const {
    if (size > GetBytesLeft()) {
        ThrowShortRead(size, GetBytesLeft());
    }
}

void PyroArchive::ReadBytes(void* buffer, uint32_t size) {
    Require(size);
    // A zero-size read does not touch the input. position_ grows by what was actually read, even
    // when the read comes up short.
    const uint32_t got = size == 0 ? 0 : input_.Read(buffer, size);
    position_ += got;
    if (got != size) {
        ThrowShortRead(size, got);
    }
}

uint32_t PyroArchive::ReadWord() {
    uint8_t bytes[4];
    ReadBytes(bytes, 4);
    // The word is little-endian: bytes 01 02 03 04 give 0x04030201. The top byte is widened to
    // uint32_t before its shift.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float PyroArchive::ReadFloat() {
    const uint32_t word = ReadWord();
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

uint8_t PyroArchive::ReadByte() {
    uint8_t value;
    ReadBytes(&value, 1);
    return value;
}

std::string PyroArchive::ReadString() {
    uint32_t length = ReadByte();
    // A first byte of 0x05 gives length 5. A first byte of 0xFF followed by 0x34 0x12 gives
    // 0x1234. If those two bytes make 0xFFFE or 0xFFFF, a full 32-bit length follows.
    if (length == 0xFF) {
        uint8_t bytes[2];
        ReadBytes(bytes, 2);
        length = bytes[0] | bytes[1] << 8;
        if (length >= 0xFFFE) {
            length = ReadWord();
        }
    }
    // The length is checked before the string is allocated, so a large prefix cannot cause a large
    // allocation for bytes that are not there.
    Require(length);
    std::string text(length, '\0');
    ReadBytes(text.data(), length);
    return text;
}

void PyroArchive::SkipWords(uint64_t count) {
    // Each word is checked on its own, so a huge count throws at the first word past the end.
    for (uint64_t i = 0; i < count; ++i) {
        ReadWord();
    }
}

}  // namespace host::particles
