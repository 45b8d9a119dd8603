/*
 * Runs the built kolvideo program as a child process and checks its output from outside: which
 * streams it opens, how its pages are ordered, that one recipe gives the same bytes twice, and its
 * exit codes. Files go to a temporary folder, are read back whole and split into pages with
 * libogg, so each test looks only at page serials and stream-opening packets.
 */
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace kolvideo {
namespace {

int RunKolvideo(std::vector<std::string> arguments) {
    // RunProgram takes the whole command line, so the program path goes first, where argv[0] would
    // be.
    arguments.insert(arguments.begin(), KOLVIDEO_PROGRAM);
    return kol::testing::RunProgram(arguments);
}

std::string ReadFile(const std::string& path) {
    // Binary mode hands the Ogg bytes to the parser unchanged.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the Ogg pages of a file say: the first packet of each stream, and the
// serial numbers of the pages in file order.
struct OggOutline {
    std::vector<std::string> streamHeads;
    std::vector<int> pageSerials;
    bool complete = false;
};

// The whole file goes into one ogg_sync_state at once, so ogg_sync_pageout yields every full page
// in file order without further reads.
OggOutline ReadOutline(const std::string& bytes) {
    OggOutline outline;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, long(bytes.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        outline.pageSerials.push_back(ogg_page_serialno(&page));
        if (ogg_page_bos(&page) != 0) {
            const char* body = reinterpret_cast<const char*>(page.body);
            // On a stream's first page the body starts with its first packet; bytes 1 to 6 are
            // kept, and the min keeps a body shorter than seven bytes in bounds.
            outline.streamHeads.emplace_back(body + 1, body + std::min<long>(7, page.body_len));
        }
    }
    // True only when every byte handed over became part of a page, so a cut page or trailing bytes
    // make it false.
    outline.complete = sync.fill == sync.returned;
    ogg_sync_clear(&sync);
    return outline;
}

TEST(KolvideoProgram, WritesPictureSoundAndTextStreamsHeadersFirst) {
    kol::testing::TemporaryFolder folder;
    const std::string path = folder.File("all.ogv");
    ASSERT_EQ(RunKolvideo({path, "--frames", "3", "--sound", "0.3", "--tone", "0.1", "--text-stream"}), 0);
    const OggOutline outline = ReadOutline(ReadFile(path));
    EXPECT_TRUE(outline.complete);
    ASSERT_EQ(outline.streamHeads.size(), 3u);
    EXPECT_EQ(outline.streamHeads[0], "theora");
    EXPECT_EQ(outline.streamHeads[1], "vorbis");
    EXPECT_EQ(outline.streamHeads[2], "ext st");
    // The three stream starts come first, then the headers of the picture and the sound.
    ASSERT_GE(outline.pageSerials.size(), 6u);
    EXPECT_EQ(std::vector<int>(outline.pageSerials.begin(), outline.pageSerials.begin() + 5),
              (std::vector<int>{1, 2, 3, 1, 2}));
    // Sound pages are interleaved with the pictures by time, not all at the end.
    const auto lastPicture = std::find(outline.pageSerials.rbegin(), outline.pageSerials.rend(), 1);
    // Searching backwards from the last picture page towards the start, a sound page must be found
    // before the first page is passed.
    EXPECT_NE(std::find(lastPicture, outline.pageSerials.rend(), 2), outline.pageSerials.rend());
}

TEST(KolvideoProgram, TheSameRecipeGivesTheSameBytes) {
    kol::testing::TemporaryFolder folder;
    const std::vector<std::string> recipe = {"--frames", "2", "--picture", "64x48", "--sound", "0.2"};
    std::vector<std::string> first = recipe;
    first.insert(first.begin(), folder.File("a.ogv"));
    std::vector<std::string> second = recipe;
    second.insert(second.begin(), folder.File("b.ogv"));
    ASSERT_EQ(RunKolvideo(first), 0);
    ASSERT_EQ(RunKolvideo(second), 0);
    const std::string bytes = ReadFile(folder.File("a.ogv"));
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes, ReadFile(folder.File("b.ogv")));
}

TEST(KolvideoProgram, BadArgumentsAndUnwritableFilesFail) {
    kol::testing::TemporaryFolder folder;
    EXPECT_EQ(RunKolvideo({folder.File("a.ogv"), "--frames", "x"}), 2);
    // Exit code 2 means the parser refused an argument, and 1 means any other failure, here a
    // folder that does not exist.
    EXPECT_EQ(RunKolvideo({folder.File("missing/a.ogv"), "--frames", "1"}), 1);
}

}  // namespace
}  // namespace kolvideo
