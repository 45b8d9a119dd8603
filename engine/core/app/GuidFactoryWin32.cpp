/*
 * Implements the GUID factory on the UUID library, with uuid_generate supplying new identifiers.
 * Guids are turned into and out of 16 bytes in text order, with each field's most significant byte
 * first. Those bytes are printed as 36 characters or parsed back from them. The global
 * GuidFactory::GetInstance forwards to this framework singleton.
 */
#include "engine/core/app/GuidFactoryWin32.h"

#include <uuid/uuid.h>

#include <array>
#include <cstdint>

namespace kol {

GuidFactory* GuidFactory::GetInstance() {
    return impl::GuidFactoryWin32::GetInstance();
}

namespace impl {

namespace {

using GuidBytes = std::array<uint8_t, 16>;

// 32 hexadecimal digits plus 4 dashes.
constexpr size_t kTextLength = 36;

bool IsSeparatorPosition(size_t position) {
    // These are the dash positions in the text: after 8 digits, then after 4 more each time (8,
    // 13, 18, 23).
    return position == 8 || position == 13 || position == 18 || position == 23;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // -1 marks a character that is not a hexadecimal digit; GuidFromString refuses the text on it.
    return -1;
}

// The bytes in the order the text shows them: every field most significant
// byte first, as the UUID library also keeps them.
Guid FromTextOrderBytes(const GuidBytes& bytes) {
    Guid guid;
    // For example, bytes 01 02 03 04 give data1 0x01020304.
    guid.data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (size_t i = 0; i < guid.data4.size(); ++i) {
        guid.data4[i] = bytes[8 + i];
    }
    return guid;
}

GuidBytes ToTextOrderBytes(const Guid& guid) {
    GuidBytes bytes{};
    bytes[0] = static_cast<uint8_t>(guid.data1 >> 24);
    bytes[1] = static_cast<uint8_t>(guid.data1 >> 16);
    bytes[2] = static_cast<uint8_t>(guid.data1 >> 8);
    bytes[3] = static_cast<uint8_t>(guid.data1);
    bytes[4] = static_cast<uint8_t>(guid.data2 >> 8);
    bytes[5] = static_cast<uint8_t>(guid.data2);
    bytes[6] = static_cast<uint8_t>(guid.data3 >> 8);
    bytes[7] = static_cast<uint8_t>(guid.data3);
    for (size_t i = 0; i < guid.data4.size(); ++i) {
        bytes[8 + i] = guid.data4[i];
    }
    return bytes;
}

}  // namespace

Guid GuidFactoryWin32::CreateGuid() {
    uuid_t created;
    uuid_generate(created);
    GuidBytes bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = created[i];
    }
    return FromTextOrderBytes(bytes);
}

std::string GuidFactoryWin32::GuidToString(const Guid& guid) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const GuidBytes bytes = ToTextOrderBytes(guid);
    std::string text;
    text.reserve(kTextLength);
    for (const uint8_t byte : bytes) {
        // Each byte adds two characters, so the text length reaches 8, 13, 18 and 23 exactly
        // before the bytes that start a new group.
        if (IsSeparatorPosition(text.size())) {
            text += '-';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// The text names a player's folder, so nothing but the exact form passes.
bool GuidFactoryWin32::GuidFromString(const std::string& text, Guid& out) {
    // Any other length is refused before any digit is looked at.
    if (text.size() != kTextLength) {
        return false;
    }
    GuidBytes bytes{};
    size_t digits = 0;
    for (size_t position = 0; position < text.size(); ++position) {
        if (IsSeparatorPosition(position)) {
            if (text[position] != '-') {
                return false;
            }
            continue;
        }
        const int value = HexDigitValue(text[position]);
        if (value < 0) {
            return false;
        }
        // Two digits fill one byte, the first in the high nibble. For "A1", the first digit gives
        // 0x0A and the second shifts it to 0xA0 and adds 1, giving 0xA1.
        bytes[digits / 2] = static_cast<uint8_t>(bytes[digits / 2] << 4 | value);
        ++digits;
    }
    // The out value is written only here, after all 32 digits and the 4 dashes have passed.
    out = FromTextOrderBytes(bytes);
    return true;
}

}  // namespace impl
}  // namespace kol
