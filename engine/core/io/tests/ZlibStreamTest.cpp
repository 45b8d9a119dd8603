/*
 * Tests the zlib compressing output stream and decompressing input stream against in-memory
 * streams. The helpers pass bytes one way: Compress writes plain bytes through a ZlibOutputStream
 * into a MemoryOutputStream and calls Finish, and OpenCompressed wraps the result in a
 * MemoryInputStream named "pack/level.xml" under a ZlibInputStream. The output stream reports its
 * destination's name, and the input stream reports its source's name and the size it was given.
 * The error tests check the exact messages for corrupt, truncated and rejected data, and that an
 * error is logged rather than thrown when a stream is destroyed unfinished.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/ZlibInputStream.h"
#include "engine/core/io/ZlibOutputStream.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol::impl {
namespace {

using testing::MemoryOutputStream;
using testing::ThrownMessage;

// The stream holds its source: it takes a counted reference, never an address.
static_assert(!std::is_constructible_v<ZlibInputStream, InputStream*, uint32_t>);
static_assert(!std::is_invocable_v<decltype(&CreateZlibInputStream), RefCounterPtr<InputStream>&,
                                   InputStream*, uint32_t>);

std::vector<uint8_t> MakePlainBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // Values stay in 0..250; for example, i = 20 gives (140 + 1) % 251 = 141.
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 13) % 251);
    }
    return bytes;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& plain) {
    RefCounterPtr<MemoryOutputStream> destination = MakeRef<MemoryOutputStream>();
    RefCounterPtr<ZlibOutputStream> zip;
    // The output stream gets a plain pointer, so the destination ref held here must outlive it;
    // Finish must run before the bytes are read.
    CreateZlibOutputStream(zip, destination.Get());
    zip->Write(plain.data(), static_cast<uint32_t>(plain.size()));
    zip->Finish();
    return destination->bytes;
}

RefCounterPtr<InputStream> OpenCompressed(const std::vector<uint8_t>& compressed, uint32_t declaredSize) {
    RefCounterPtr<InputStream> zip;
    CreateZlibInputStream(zip,
                          MakeRef<MemoryInputStream>(compressed.data(), compressed.size(), "pack/level.xml"),
                          declaredSize);
    return zip;
}

TEST(ZlibStreams, RoundTripOf100000BytesInUnevenPieces) {
    const std::vector<uint8_t> plain = MakePlainBytes(100000);
    RefCounterPtr<MemoryOutputStream> destination = MakeRef<MemoryOutputStream>("player.dat");
    {
        RefCounterPtr<ZlibOutputStream> zip;
        CreateZlibOutputStream(zip, destination.Get());
        size_t done = 0;
        // The pieces include lengths 0 and 1, and the last is 100000 - 40778 = 59222, so they sum
        // to exactly 100000.
        for (size_t piece : {size_t(1), size_t(777), size_t(40000), size_t(0), plain.size() - 40778}) {
            zip->Write(plain.data() + done, static_cast<uint32_t>(piece));
            done += piece;
        }
        // Size and position count uncompressed bytes written, not compressed output.
        EXPECT_EQ(zip->GetSize(), 100000u);
        EXPECT_EQ(zip->GetPosition(), 100000u);
        EXPECT_EQ(zip->GetName(), "player.dat");
    }
    // Destroying the zip at the end of the scope above completes the stream without Finish, as the
    // empty-stream test also shows.
    ASSERT_LT(destination->bytes.size(), plain.size());

    // The declared size 123 is deliberately wrong: GetSize reports it unchecked against the real
    // 100000 bytes.
    RefCounterPtr<InputStream> zip = OpenCompressed(destination->bytes, 123);
    EXPECT_EQ(zip->GetSize(), 123u);
    EXPECT_EQ(zip->GetName(), "pack/level.xml");
    std::vector<uint8_t> read(plain.size());
    size_t done = 0;
    while (done < read.size()) {
        // Each request of 30000 must return at least one byte until all data has arrived, and the
        // position follows the decompressed count.
        const uint32_t arrived = zip->Read(read.data() + done, 30000);
        ASSERT_GT(arrived, 0u);
        done += arrived;
        EXPECT_EQ(zip->GetPosition(), done);
    }
    EXPECT_EQ(read, plain);

    uint8_t after[8];
    // Reading at the end returns 0 each time, without throwing, and the position stays put.
    EXPECT_EQ(zip->Read(after, sizeof(after)), 0u);
    EXPECT_EQ(zip->Read(after, sizeof(after)), 0u);
    EXPECT_EQ(zip->GetPosition(), 100000u);
}

TEST(ZlibStreams, ReadStopsShortOnlyAtTheEnd) {
    const std::vector<uint8_t> plain = MakePlainBytes(50000);
    const std::vector<uint8_t> compressed = Compress(plain);
    RefCounterPtr<InputStream> zip = OpenCompressed(compressed, 50000);
    std::vector<uint8_t> read(60000);
    // A request larger than the remaining data returns only what is left.
    EXPECT_EQ(zip->Read(read.data(), 60000), 50000u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), read.begin()));
}

TEST(ZlibStreams, NothingWrittenIsAnEmptyZlibStream) {
    const std::vector<uint8_t> empty{0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};

    RefCounterPtr<MemoryOutputStream> destroyed = MakeRef<MemoryOutputStream>();
    {
        RefCounterPtr<ZlibOutputStream> zip;
        CreateZlibOutputStream(zip, destroyed.Get());
    }
    EXPECT_EQ(destroyed->bytes, empty);

    RefCounterPtr<MemoryOutputStream> finished = MakeRef<MemoryOutputStream>();
    RefCounterPtr<ZlibOutputStream> zip;
    CreateZlibOutputStream(zip, finished.Get());
    zip->Finish();
    // A second Finish adds no bytes, and neither does the later Reset.
    zip->Finish();
    EXPECT_EQ(finished->bytes, empty);
    zip.Reset();
    EXPECT_EQ(finished->bytes, empty);
}

TEST(ZlibStreams, WriteAfterFinishFails) {
    RefCounterPtr<MemoryOutputStream> destination = MakeRef<MemoryOutputStream>("save.dat");
    RefCounterPtr<ZlibOutputStream> zip;
    CreateZlibOutputStream(zip, destination.Get());
    zip->Write("abc", 3);
    zip->Finish();
    // Once finished, the stream rejects writes with an error naming the destination.
    EXPECT_EQ(ThrownMessage([&] { zip->Write("d", 1); }),
              "Error compressing zip stream \"save.dat\". Zip error: stream error");
}

TEST(ZlibStreams, CorruptDataGivesTheZipDataError) {
    std::vector<uint8_t> compressed = Compress(MakePlainBytes(20000));
    compressed[2] ^= 0xFF;  // first block header
    RefCounterPtr<InputStream> zip = OpenCompressed(compressed, 20000);
    std::vector<uint8_t> read(20000);
    EXPECT_EQ(ThrownMessage([&] { zip->Read(read.data(), 20000); }),
              "Error decompressing zip stream \"pack/level.xml\". Zip error: data error");

    const std::vector<uint8_t> notZlib{'<', 'x', 'm', 'l', '>'};
    // Bytes without a zlib header fail the same way as a corrupted block.
    RefCounterPtr<InputStream> plainText = OpenCompressed(notZlib, 5);
    EXPECT_EQ(ThrownMessage([&] { plainText->Read(read.data(), 5); }),
              "Error decompressing zip stream \"pack/level.xml\". Zip error: data error");
}

TEST(ZlibStreams, TruncatedDataReadsShortWithoutError) {
    std::vector<uint8_t> compressed = Compress(MakePlainBytes(20000));
    compressed.resize(compressed.size() / 2);
    RefCounterPtr<InputStream> zip = OpenCompressed(compressed, 20000);
    std::vector<uint8_t> read(20000);
    // A cut-off stream gives a short read rather than an error, and ReadStreamExactly turns the
    // shortfall into the end-of-stream error.
    const uint32_t arrived = zip->Read(read.data(), 20000);
    EXPECT_GT(arrived, 0u);
    EXPECT_LT(arrived, 20000u);
    EXPECT_EQ(ThrownMessage([&] { ReadStreamExactly(*zip, 1, read.data()); }),
              "Error reading stream \"pack/level.xml\". Unexpected end of stream.");
}

// A save must learn that its data did not arrive.
TEST(ZlibStreams, FinishReportsAFullDisk) {
    const std::vector<uint8_t> plain = MakePlainBytes(100000);
    RefCounterPtr<testing::FullDiskStream> disk = MakeRef<testing::FullDiskStream>(100);
    RefCounterPtr<ZlibOutputStream> zip;
    CreateZlibOutputStream(zip, disk.Get());
    zip->Write(plain.data(), 1000);
    // Finish passes on the destination's write error instead of hiding it.
    EXPECT_EQ(ThrownMessage([&] { zip->Finish(); }),
              "Error writing stream \"full.dat\". No space left on device.");
}

TEST(ZlibStreams, DestructionWithoutFinishSwallowsTheErrorButLogsIt) {
    testing::CapturingLogBackend log;
    RefCounterPtr<testing::FullDiskStream> disk = MakeRef<testing::FullDiskStream>(4);
    {
        RefCounterPtr<ZlibOutputStream> zip;
        CreateZlibOutputStream(zip, disk.Get());
        zip->Write("abcdefgh", 8);
    }
    const auto entries = log.Entries();
    // The destructor catches the write error and logs exactly one entry at exception severity.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverityException);
    EXPECT_EQ(entries[0].message, "Error writing stream \"full.dat\". No space left on device.");
    EXPECT_TRUE(disk->bytes.empty());
}

}  // namespace
}  // namespace kol::impl
