#pragma once

#include <array>
#include <cstdint>

namespace kol {

// A globally unique 16-byte identifier in the classic GUID layout: a 32-bit,
// two 16-bit and eight single-byte fields. The all-zero value stands for no
// identifier.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    bool IsNull() const { return *this == Guid(); }
    bool operator==(const Guid& other) const = default;
};

static_assert(sizeof(Guid) == 16);

}  // namespace kol
