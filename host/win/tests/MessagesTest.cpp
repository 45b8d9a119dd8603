/*
 * Checks that mouse coordinates and key data are packed into LParam values and read back
 * unchanged.
 */
#include "host/win/Messages.h"

#include <gtest/gtest.h>

namespace host::win {
namespace {

TEST(MessagePacking, MouseCoordinatesKeepTheirSign) {
    const struct {
        int x;
        int y;
        LParam packed;
    } cases[] = {
        {0, 0, 0},
        {20, 30, 0x001E0014},
        {-5, 7, 0x0007FFFB},
        {1279, -1, static_cast<LParam>(0xFFFF04FFu)},
    };
    // x goes in the low 16 bits and y in the high 16 bits, both as two's complement. So (-5, 7)
    // packs to 0x0007FFFB, and reading sign-extends 0xFFFB back to -5.
    for (const auto& item : cases) {
        EXPECT_EQ(MakeLParam(item.x, item.y), item.packed) << item.x << "," << item.y;
        EXPECT_EQ(GetXLParam(item.packed), item.x);
        EXPECT_EQ(GetYLParam(item.packed), item.y);
    }
}

TEST(MessagePacking, KeyParametersUseTheUsualBits) {
    const struct {
        KeyParams key;
        std::uint32_t packed;
    } cases[] = {
        {{0x1E, false, false, false, false}, 0x001E0001u},  // A pressed
        {{0x1C, true, false, false, false}, 0x011C0001u},   // keypad Enter pressed
        {{0x1E, false, false, true, false}, 0x401E0001u},   // A repeating
        {{0x1E, false, false, true, true}, 0xC01E0001u},    // A released
        {{0x3E, false, true, false, false}, 0x203E0001u},   // F4 with Alt held
    };
    // The repeat count of 1 sits in the low 16 bits and the scan code in bits 16 to 23. Bit 24
    // marks an extended key, bit 29 Alt held, bit 30 a key already down, and bit 31 a release, so
    // a release sets both 30 and 31.
    for (const auto& item : cases) {
        const LParam packed = MakeKeyLParam(item.key);
        EXPECT_EQ(static_cast<std::uint32_t>(packed), item.packed);
        const KeyParams read = ReadKeyLParam(packed);
        EXPECT_EQ(read.scanCode, item.key.scanCode);
        EXPECT_EQ(read.extended, item.key.extended);
        EXPECT_EQ(read.altDown, item.key.altDown);
        EXPECT_EQ(read.previouslyDown, item.key.previouslyDown);
        EXPECT_EQ(read.released, item.key.released);
    }
}

}  // namespace
}  // namespace host::win
