#include "engine/core/base/ByteOrder.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

TEST(ByteOrder, ReadsLeastSignificantByteFirstAtAnyOffset) {
    // One leading byte, so the numbers sit at odd addresses.
    const uint8_t bytes[] = {0xEE, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
    EXPECT_EQ(ReadLittleEndian16(bytes + 1), 0x5678u);
    EXPECT_EQ(ReadLittleEndian32(bytes + 1), 0x12345678u);
    // Every bit set, and the top bit alone: no sign spreads from a high byte.
    EXPECT_EQ(ReadLittleEndian16(bytes + 5), 0xFFFFu);
    EXPECT_EQ(ReadLittleEndian32(bytes + 5), 0xFFFFFFFFu);
    EXPECT_EQ(ReadLittleEndian16(bytes + 8), 0x80FFu);
    EXPECT_EQ(ReadLittleEndian32(bytes + 6), 0x80FFFFFFu);
}

}  // namespace
}  // namespace kol
