/*
 * Tests the engine's stream layer: a memory-backed input stream's reads and seeks, the helpers
 * that read, skip or collect an exact byte count, and the sentry that wraps a stream so it no
 * longer offers random access. Each test builds its own stream over a fixed ten-byte text or a
 * generated buffer, so the tests share no state. Failures are checked by their exact message,
 * which carries the stream's name, so the name given at construction is part of each expected
 * string.
 */
#include "engine/core/io/Stream.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/RandomAccessStreamSentry.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol {
namespace {

// Every stream below is built with size 10, so the terminating zero is never read and position n
// holds the digit n.
const char kTenBytes[] = "0123456789";

using testing::ThrownMessage;

TEST(MemoryInputStream, ReadsAndSeeksWithTheEngineOrigins) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "ten");
    char buffer[16] = {};
    EXPECT_EQ(stream->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");

    // Zero from the end is position 10, where a read returns no bytes.
    stream->Seek(0, SeekOriginEnd);
    EXPECT_EQ(stream->Read(buffer, 4), 0u);

    // Three before the end is position 7; asking for 10 bytes yields only the 3 that remain.
    stream->Seek(-3, SeekOriginEnd);
    EXPECT_EQ(stream->Read(buffer, 10), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");

    // The last read left the position at 10, so five back from the current position lands on 5.
    stream->Seek(-5, SeekOriginCurrent);
    EXPECT_EQ(stream->GetPosition(), 5u);
    stream->Seek(2, SeekOriginBegin);
    EXPECT_EQ(stream->GetPosition(), 2u);
    stream->Seek(4, static_cast<SeekOrigin>(7));  // any other origin counts from the beginning
    EXPECT_EQ(stream->GetPosition(), 4u);

    EXPECT_EQ(stream->GetName(), "ten");
    EXPECT_EQ(stream->GetSize(), 10u);
}

TEST(MemoryInputStream, PastTheEndReadsNothing) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "ten");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // A seek past the size is accepted and kept as position 20; reads there return 0 and leave the
    // 'x' fill in the buffer untouched.
    stream->Seek(20, SeekOriginBegin);
    EXPECT_EQ(stream->Read(buffer, 4), 0u);
    EXPECT_EQ(stream->GetPosition(), 20u);
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST(MemoryInputStream, SeekBeforeTheStartFailsAndKeepsThePosition) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "ten");
    stream->Seek(3, SeekOriginBegin);
    const struct {
        int32_t offset;
        SeekOrigin origin;
    } cases[] = {{-4, SeekOriginCurrent}, {-11, SeekOriginEnd}, {-1, SeekOriginBegin}};
    for (const auto& c : cases) {
        EXPECT_EQ(ThrownMessage([&] { stream->Seek(c.offset, c.origin); }),
                  "Error setting stream position \"ten\".  Invalid argument.")
            << c.offset << " from " << c.origin;
        // A failed seek leaves the position at 3, which the read after the loop confirms by
        // returning "34".
        EXPECT_EQ(stream->GetPosition(), 3u);
    }
    char buffer[2];
    EXPECT_EQ(stream->Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "34");
}

TEST(ReadStreamExactly, ShortReadIsTheEndOfTheStream) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "data/a.bin");
    char buffer[16];
    ReadStreamExactly(*stream, 6, buffer);
    EXPECT_EQ(std::string(buffer, 6), "012345");
    // Six bytes are consumed and four remain, so asking for five throws rather than returning a
    // short count.
    EXPECT_EQ(ThrownMessage([&] { ReadStreamExactly(*stream, 5, buffer); }),
              "Error reading stream \"data/a.bin\". Unexpected end of stream.");
}

TEST(SkipStreamBytes, ReadsInPiecesOf4096) {
    std::vector<uint8_t> data(12000);
    RefCounterPtr<testing::RecordingInputStream> stream =
        MakeRef<testing::RecordingInputStream>(new MemoryInputStream(data.data(), 12000, "big"));
    SkipStreamBytes(*stream, 10000);
    // 10000 bytes are skipped as two full 4096-byte pieces plus the remainder 10000 - 8192 = 1808.
    EXPECT_EQ(stream->counts, (std::vector<uint32_t>{4096, 4096, 1808}));
    EXPECT_EQ(stream->GetPosition(), 10000u);

    stream->counts.clear();
    SkipStreamBytes(*stream, 0);
    EXPECT_TRUE(stream->counts.empty());
    // At position 10000 only 2000 of the 12000 bytes are left, so skipping 2001 throws.
    EXPECT_THROW(SkipStreamBytes(*stream, 2001), Exception);
}

TEST(ReadStreamBytes, ReadsExactlyTheCount) {
    RefCounterPtr<testing::RecordingInputStream> stream =
        MakeRef<testing::RecordingInputStream>(new MemoryInputStream(kTenBytes, 10, "ten"));
    std::vector<uint8_t> bytes{9, 9, 9};
    // A zero count empties the vector and makes no Read call at all.
    ReadStreamBytes(bytes, *stream, 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(stream->counts.empty());

    ReadStreamBytes(bytes, *stream, 3);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'0', '1', '2'}));
    // After three bytes seven remain, so a count of eight throws.
    EXPECT_EQ(ThrownMessage([&] { ReadStreamBytes(bytes, *stream, 8); }),
              "Error reading stream \"ten\". Unexpected end of stream.");
}

TEST(ReadStreamToString, CountZeroLeavesTheText) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "ten");
    std::string text = "kept";
    // A zero count leaves the existing text alone, while a count of ten replaces it with all ten
    // bytes.
    ReadStreamToString(text, *stream, 0);
    EXPECT_EQ(text, "kept");
    ReadStreamToString(text, *stream, 10);
    EXPECT_EQ(text, "0123456789");
}

// A stream that claims far more than it holds must not make the reader set
// aside memory for the claim.
TEST(ReadStreamToString, ClaimedSizeBeyondTheDataFailsWithoutReservingIt) {
    RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "liar");
    std::string text;
    EXPECT_EQ(ThrownMessage([&] { ReadStreamToString(text, *stream, 0xFFFFFFFFu); }),
              "Error reading stream \"liar\". Unexpected end of stream.");
    // 4u << 20 is 4 MiB, far below the nearly 4 GiB the call claimed.
    EXPECT_LT(text.capacity(), 4u << 20);
    std::vector<uint8_t> bytes;
    // Rewinds so that the byte-vector reader also starts with all ten bytes available.
    stream->Seek(0, SeekOriginBegin);
    EXPECT_THROW(ReadStreamBytes(bytes, *stream, 0xFFFFFFF0u), Exception);
    EXPECT_LT(bytes.capacity(), 4u << 20);
}

TEST(ReadStreamToString, ReadsMoreThanOneStep) {
    std::string data(3'000'000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // A pattern of i * 31 mod 251 makes each region differ, so a chunk placed at the wrong
        // offset would fail the comparison.
        data[i] = static_cast<char>(i * 31 % 251);
    }
    RefCounterPtr<MemoryInputStream> stream =
        MakeRef<MemoryInputStream>(data.data(), static_cast<uint32_t>(data.size()), "large");
    std::string text;
    ReadStreamToString(text, *stream, stream->GetSize());
    EXPECT_EQ(text, data);
}

// The result shares the stream, so the stream is taken only as a counted pointer:
// a stream on the stack or inside another object cannot be handed over.
static_assert(!std::is_invocable_v<decltype(&InputStream::GetRandomAccessStream), InputStream&>);

TEST(RandomAccessStreamSentry, HidesRandomAccessAndKeepsTheStreamAlive) {
    RefCounterPtr<InputStream> view;
    {
        RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, "gfx/board.xml");
        // The view holds its own reference: the local pointer dies at the end of this block, yet
        // the view still reads below.
        impl::RandomAccessStreamSentry::MakeInputStream(view, stream.Get());
        // On the unwrapped memory stream, the random-access lookup returns the same object.
        EXPECT_EQ(InputStream::GetRandomAccessStream(stream).Get(), stream.Get());
    }
    char buffer[3];
    EXPECT_EQ(view->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(view->GetName(), "gfx/board.xml");
    EXPECT_EQ(view->GetSize(), 10u);
    // The view's position follows its reads, three after reading three bytes.
    EXPECT_EQ(view->GetPosition(), 3u);
    EXPECT_EQ(ThrownMessage([&] { InputStream::GetRandomAccessStream(view); }),
              "Stream has no random access \"gfx/board.xml\".");
}

TEST(RandomAccessStreamSentry, ResourcesOfTheRandomAccessTypesKeepRandomAccess) {
    // Matching ignores case (.JPG, .Ogg) and looks only at the last extension: "a.png.xml" is XML
    // and "gfx/png" has no extension at all.
    const struct {
        const char* name;
        bool randomAccess;
    } cases[] = {
        {"gfx/a.png", true},   {"gfx/a.JPG", true},  {"gfx/a.jpeg", true},   {"gfx/a.jp2", true},
        {"gfx/a.jpc", true},   {"gfx/a.j2c", true},  {"gfx/a.pgf", true},    {"sfx/a.Ogg", true},
        {"video/a.ogv", true}, {"fx/a.pyro", true},  {"xml/a.xml", false},   {"gfx/a.png.xml", false},
        {"gfx/png", false},    {"gfx/a.bmp", false}, {"fonts/a.ttf", false},
    };
    for (const auto& c : cases) {
        RefCounterPtr<MemoryInputStream> stream = MakeRef<MemoryInputStream>(kTenBytes, 10, c.name);
        RefCounterPtr<InputStream> out;
        // The resulting stream is random access exactly when the name's type qualifies; either way
        // it keeps the stream's name.
        impl::RandomAccessStreamSentry::MakeResourceStream(out, stream.Get(), c.name);
        EXPECT_EQ(impl::RandomAccessStreamSentry::IsRandomAccessType(c.name), c.randomAccess) << c.name;
        EXPECT_EQ(dynamic_cast<InputRandomAccessStream*>(out.Get()) != nullptr, c.randomAccess) << c.name;
        EXPECT_EQ(out->GetName(), c.name);
    }
}

}  // namespace
}  // namespace kol
