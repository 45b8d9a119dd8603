#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace kol::testing {

// The packages that the format's documentation gives as test vectors.

// Version 2, parameter 0x12345678, resource version 42: stored records
// common/a.png "PNG!" and common/a.xml "<a/>".
inline constexpr const char* kPackageA =
    "6b 6f 6c 70 6b 02 78 56 34 12 2a 00 00 00 7e be 96 20 10 f7 3e 27 53 5c 77 fe 64 73 f6 d5 ff 85 "
    "41 05 ed 28 ec ce d6 4f 49 b4 32 1d 74 b4 92 9d 40 33 30 f5 e5 85 40 14 48 6f 1e 7d e1 33 ea eb "
    "61 7d 75 25 47 f2 b5 5c 88 64 d7 41 38 31 1a ff 82 03 90 ae b8 89 5f 32 7c 1d";

// Version 1, parameter 0xCAFEF00D: compressed record level.txt "hello hello hello".
inline constexpr const char* kPackageB =
    "6b 6f 6c 70 6b 01 0d f0 fe ca 29 1a f6 57 0a 7d ad d4 af 87 63 1e 97 85 cb 88 c7 e1 19 70 e5 4a "
    "fc a2 87 51 60 5d a3 a0 3a 4b 42 00 d4 a3 1a 09 3a 0c 02 0f 05 7e 4b ab 01 db 0f";

// Version 0, parameter 0: stored record x/y.bin 00 01 02 03.
inline constexpr const char* kPackageC =
    "6b 6f 6c 70 6b 00 00 00 00 00 0f 2f ca 92 f4 e3 d6 3c b4 52 6d 35 dd 74 66 4c ab 81 79 4c 9d 8c "
    "40 c4 8f 1b bc 7c e5 72 30 d8 55 df c8";

inline std::vector<uint8_t> FromHex(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::istringstream digits(text);
    unsigned value = 0;
    while (digits >> std::hex >> value) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

inline std::string BytesToText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kol::testing
