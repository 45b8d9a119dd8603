/*
 * Tests the package scrambler against fixed key streams and checks that any piece of the stream
 * can be scrambled separately, and that scrambling twice restores the input. Also tests the writer
 * against the documented packages, its refusal of names that differ only in letter case, and of
 * version and resource version pairs it cannot write.
 */
#include "engine/core/io/DataPackageFormat.h"

#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/DataPackageWriter.h"
#include "engine/core/io/testing/DataPackageVectors.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol::impl {
namespace {

using testing::FromHex;
using testing::MemoryOutputStream;
using testing::ThrownMessage;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> WritePackage(const DataPackageWriter& writer) {
    RefCounterPtr<MemoryOutputStream> out = MakeRef<MemoryOutputStream>();
    writer.Write(*out);
    return out->bytes;
}

// Scrambling zero bytes yields the key stream itself, so each case pins the stream for one
// parameter at one starting position, including a start of 1000 well inside the stream.
TEST(DataPackageScrambling, KeyStreamVectors) {
    const struct {
        uint32_t parameter;
        uint32_t position;
        const char* key;
    } cases[] = {
        {0x00000000, 0, "0e 2f ca 92 f3 e3 d6 3c cc 7d 14 1b bf 1d 08 4c"},
        {0x12345678, 0, "7c be 96 20 1c f7 3e 27 30 33 1a 93 0b 1d d9 b4"},
        {0xDEADBEEF, 1000, "13 45 0c b2 a6 21 cb 5d"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> key = FromHex(c.key);
        std::vector<uint8_t> zeros(key.size());
        ScrambleDataPackageBytes(c.parameter, c.position, zeros.data(), static_cast<uint32_t>(zeros.size()));
        EXPECT_EQ(zeros, key) << std::hex << c.parameter;
    }
}

// The bytes are i*37 modulo 256, so no long runs of equal values could hide a wrong key.
TEST(DataPackageScrambling, AnyPieceOfTheStreamCanBeUndoneOnItsOwn) {
    std::vector<uint8_t> plain(301);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<uint8_t>(i * 37);
    }
    std::vector<uint8_t> whole = plain;
    ScrambleDataPackageBytes(0xCAFEF00D, 77, whole.data(), static_cast<uint32_t>(whole.size()));
    EXPECT_NE(whole, plain);

    // Pieces that start and end inside key words give the same bytes.
    std::vector<uint8_t> pieces = plain;
    size_t done = 0;
    // The sizes add up to 301, covering the buffer exactly. The pieces start at positions 77, 78,
    // 80, 85 and 185, so each one begins wherever the previous one stopped.
    for (size_t size : {size_t(1), size_t(2), size_t(5), size_t(100), size_t(193)}) {
        ScrambleDataPackageBytes(0xCAFEF00D, static_cast<uint32_t>(77 + done), pieces.data() + done,
                                 static_cast<uint32_t>(size));
        done += size;
    }
    EXPECT_EQ(pieces, whole);

    // The same parameter and starting position scramble the bytes back, so one function both
    // scrambles and unscrambles.
    ScrambleDataPackageBytes(0xCAFEF00D, 77, whole.data(), static_cast<uint32_t>(whole.size()));
    EXPECT_EQ(whole, plain);
}

TEST(DataPackageWriter, WritesTheDocumentedPackages) {
    DataPackageWriter a(2, 0x12345678, 42);
    a.AddRecord("common/a.png", Bytes("PNG!"), false);
    a.AddRecord("common/a.xml", Bytes("<a/>"), false);
    const std::vector<uint8_t> expectedA = FromHex(testing::kPackageA);
    // The length is asserted first, so a wrong size is reported on its own rather than as a long
    // byte mismatch.
    ASSERT_EQ(expectedA.size(), 90u);
    EXPECT_EQ(WritePackage(a), expectedA);

    DataPackageWriter c(0, 0, 0);
    c.AddRecord("x/y.bin", {0, 1, 2, 3}, false);
    const std::vector<uint8_t> expectedC = FromHex(testing::kPackageC);
    ASSERT_EQ(expectedC.size(), 45u);
    EXPECT_EQ(WritePackage(c), expectedC);
}

// The second name differs from the first only in letter case, and the reader's lookup ignores
// case. Writing this writer must give the same bytes as one that only ever received the first
// record.
TEST(DataPackageWriter, RefusesWhatTheReaderCouldNotTellApart) {
    DataPackageWriter writer(1, 7, 0);
    writer.AddRecord("common/Panel.png", Bytes("1"), false);
    EXPECT_EQ(ThrownMessage([&] { writer.AddRecord("COMMON/panel.PNG", Bytes("2"), true); }),
              "Data package record names must differ in more than letter case \"COMMON/panel.PNG\".");
    // The refused record left nothing behind.
    DataPackageWriter single(1, 7, 0);
    single.AddRecord("common/Panel.png", Bytes("1"), false);
    EXPECT_EQ(WritePackage(writer), WritePackage(single));
}

TEST(DataPackageWriter, RefusesVersionsItCannotWrite) {
    const struct {
        int version;
        uint32_t resourceVersion;
    } cases[] = {{3, 0}, {255, 0}, {1, 5}, {0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            ThrownMessage([&] { DataPackageWriter(static_cast<uint8_t>(c.version), 0, c.resourceVersion); }),
            "Invalid argument. Function kol::impl::DataPackageWriter::DataPackageWriter.")
            << c.version;
    }
}

}  // namespace
}  // namespace kol::impl
