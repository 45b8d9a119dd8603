/*
 * Checks that .ptc files survive a write and read unchanged, and that bad files are refused. A
 * sample tree of folders and emitters goes through WritePtcFile and ReadPtcFile, whose returned
 * string is empty on success and otherwise gives the error with the byte offset where the reader
 * stopped. After any failure the root passed in must hold no entries. The remaining tests cut the
 * file short, overwrite single fields at fixed offsets, and push the limits on atlas names and
 * rectangles, living particles per emitter and folder depth.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace host::particles {
namespace {

using kol::testing::EmitterEntry;
using kol::testing::FolderEntry;
using kol::testing::SampleEmitter;
using kol::testing::SampleType;

// Success is an empty returned string, so callers compare against "" or test empty().
std::string Read(const std::string& bytes, PtcFolder& root) {
    return ReadPtcFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), root);
}

// The tree covers each part the writer must keep: two emitters, a second particle type marked
// intense, a type with two frames, a static atlas, a nested folder and an empty folder.
PtcFolder SampleFile() {
    PtcEmitter atlas = SampleEmitter(SampleType(10.0f, 1.0f, {255, 0, 0, 255}));
    atlas.staticAtlas = "sparks.png";
    atlas.atlasWidth = 64;
    atlas.atlasHeight = 32;
    // The rectangle fits the 64x32 atlas exactly in height: y 16 plus height 16 reaches 32.
    atlas.types[0].frames[0] = {8, 16, 16, 16, {}};
    atlas.loopMode = kPtcLoopForever;
    PtcEmitter twoTypes = SampleEmitter(SampleType(5.0f, 2.0f, {1, 2, 3, 4}, 2), 3.0f);
    twoTypes.types.push_back(SampleType(7.0f, 0.5f, {9, 8, 7, 6}));
    twoTypes.types[1].intense = true;
    twoTypes.intervalStart = 0.5f;
    PtcFolder root;
    root.entries = {EmitterEntry("Fire", twoTypes),
                    FolderEntry("Magic", {EmitterEntry("Sparks", atlas), FolderEntry("Empty", {})})};
    return root;
}

TEST(PtcFileTest, WhatIsWrittenReadsBackTheSame) {
    const std::string bytes = WritePtcFile(SampleFile());
    PtcFolder root;
    ASSERT_EQ(Read(bytes, root), "");
    ASSERT_EQ(root.entries.size(), 2u);
    const PtcEmitter& fire = root.entries[0].emitter;
    EXPECT_EQ(root.entries[0].name, "Fire");
    EXPECT_FALSE(root.entries[0].isFolder);
    EXPECT_EQ(fire.duration, 3.0f);
    EXPECT_EQ(fire.intervalStart, 0.5f);
    ASSERT_EQ(fire.types.size(), 2u);
    EXPECT_TRUE(fire.types[1].intense);
    EXPECT_EQ(fire.types[0].frames.size(), 2u);
    // SampleFile builds the same tree on every call, so a fresh copy serves as the expected frame
    // image.
    EXPECT_EQ(fire.types[0].frames[1].image, SampleFile().entries[0].emitter.types[0].frames[1].image);
    EXPECT_EQ(fire.types[1].colorEnd, (PtcColor{9, 8, 7, 6}));
    const PtcEntry& magic = root.entries[1];
    ASSERT_TRUE(magic.isFolder);
    ASSERT_EQ(magic.folder.entries.size(), 2u);
    const PtcEmitter& sparks = magic.folder.entries[0].emitter;
    EXPECT_EQ(sparks.staticAtlas, "sparks.png");
    EXPECT_EQ(sparks.loopMode, kPtcLoopForever);
    EXPECT_EQ(sparks.types[0].frames[0].x, 8);
    EXPECT_EQ(sparks.types[0].frames[0].y, 16);
    EXPECT_TRUE(magic.folder.entries[1].isFolder);
    // Writing the read tree again must give the very same bytes, so the reader neither drops nor
    // changes any field the writer emits.
    EXPECT_EQ(WritePtcFile(root), bytes);
}

// Every prefix shorter than the whole file must fail and leave the root empty, so a partly read
// tree is never handed back; one extra byte past the root folder is refused at the offset where
// the real file ends.
TEST(PtcFileTest, EveryCutOfAGoodFileFailsCleanly) {
    const std::string bytes = WritePtcFile(SampleFile());
    for (size_t size = 0; size < bytes.size(); ++size) {
        PtcFolder root;
        EXPECT_NE(Read(bytes.substr(0, size), root), "") << "cut to " << size;
        EXPECT_TRUE(root.entries.empty());
    }
    PtcFolder root;
    EXPECT_EQ(Read(bytes + '\0', root),
              "bytes after the root folder at byte " + std::to_string(bytes.size()));
}

// Offsets into a file of one emitter "E" of one type with one packed frame.
constexpr size_t kEntryCount = 8;
// The entry count is a four-byte word at 8 to 11, so the entry kind follows at 12, a name length
// byte at 13 and the one-letter name at 14.
constexpr size_t kKind = 12;
// The reported offsets are where the reader stands when it notices the fault, which can lie past
// the field: a duration at 15 to 18 is refused at 19.
constexpr size_t kName = 14;
constexpr size_t kDuration = 15;
constexpr size_t kLoopMode = 23;
constexpr size_t kStaticName = 28;
constexpr size_t kTypeCount = 29;
constexpr size_t kRate = 31;
constexpr size_t kLife = 35;
// The frame count is two bytes at 71, so the frame width starts at 73 and a four-byte image length
// sits at 77 with the image bytes from 81.
constexpr size_t kFrameCount = 71;
constexpr size_t kFrameWidth = 73;
constexpr size_t kFrameLength = 77;

std::string OneEmitterFile() {
    PtcFolder root;
    root.entries = {EmitterEntry("E", SampleEmitter(SampleType(10.0f, 1.0f, {255, 255, 255, 255})))};
    return WritePtcFile(root);
}

// Overwrites as many bytes as the replacement holds, keeping the file's size and every other
// offset unchanged.
std::string With(std::string bytes, size_t offset, const std::string& replacement) {
    return bytes.replace(offset, replacement.size(), replacement);
}

// Copies the word in host byte order; the cases read the file as little-endian, so "\x01\x10" is
// the width 4097.
std::string Word(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

std::string Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Word(bits);
}

TEST(PtcFileTest, BrokenFieldsAreRefused) {
    const std::string good = OneEmitterFile();
    PtcFolder check;
    ASSERT_EQ(Read(good, check), "");
    // The frame image must be the last thing in the file: its length plus the 77 bytes before the
    // length word and the 4 of the word give the file size.
    ASSERT_EQ(check.entries[0].emitter.types[0].frames[0].image.size() + kFrameLength + 4, good.size());

    struct Broken {
        std::string bytes;
        std::string error;
    };
    // 0x7FC00000 is a quiet NaN, refused like a zero duration; a count of 0xFFFFFFFF entries is
    // only noticed when the bytes run out at the file's end; rate 60000 with life 2 asks for
    // 120000 living particles, refused once the whole emitter has been read.
    const Broken cases[] = {
        {With(good, 0, "KPTX"), "not a .ptc file at byte 0"},
        {With(good, 4, std::string("\x02\x00", 2)), "unsupported version 2 at byte 8"},
        {With(good, kEntryCount, Word(0xFFFFFFFF)), "file ends early at byte " + std::to_string(good.size())},
        {With(good, kKind, "\x03"), "unknown entry kind 3 at byte 15"},
        {With(good, kName - 1, std::string("\x00", 1)), "empty name at byte 14"},
        {With(good, kName, "/"), "bad entry name at byte 15"},
        {With(good, kDuration, Float(0.0f)), "number out of range at byte 19"},
        {With(good, kDuration, Word(0x7FC00000)), "number out of range at byte 19"},
        {With(good, kLoopMode, "\x03"), "bad loop mode at byte 29"},
        {With(good, kTypeCount, std::string("\x00", 1)), "bad particle type count at byte 30"},
        {With(good, kTypeCount, "\x09"), "bad particle type count at byte 30"},
        {With(With(good, kRate, Float(60000.0f)), kLife, Float(2.0f)),
         "too many living particles at byte " + std::to_string(good.size())},
        {With(good, kLife, Float(-1.0f)), "number out of range at byte 39"},
        {With(good, kFrameCount, std::string("\x00\x00", 2)), "bad frame count at byte 73"},
        {With(good, kFrameWidth, std::string("\x01\x10", 2)), "bad size 4097 at byte 75"},
        {With(good, kFrameLength, Word(0xFFFFFFFF)), "bad frame image length at byte 81"},
        {With(good, kFrameLength, Word(0)), "bad frame image length at byte 81"},
    };
    for (const Broken& c : cases) {
        PtcFolder root;
        EXPECT_EQ(Read(c.bytes, root), c.error);
        EXPECT_TRUE(root.entries.empty());
    }
    // The offsets above rely on this file holding a zero byte at kStaticName.
    ASSERT_EQ(good[kStaticName], 0);
}

TEST(PtcFileTest, StaticAtlasNamesAndRectanglesAreChecked) {
    PtcEmitter emitter = SampleEmitter(SampleType(1.0f, 1.0f, {1, 1, 1, 1}));
    emitter.staticAtlas = "a.png";
    emitter.atlasWidth = 32;
    emitter.atlasHeight = 32;
    emitter.types[0].frames[0] = {16, 16, 16, 16, {}};
    PtcFolder root;
    root.entries = {EmitterEntry("E", emitter)};
    EXPECT_EQ(Read(WritePtcFile(root), root), "");

    struct Case {
        std::string name;
        PtcFrame frame;
        bool good;
    };
    // In the 32x32 atlas an x or y of 17 with size 16 reaches 33 and is refused, while 16 plus 16
    // or 0 plus 32 fits; names containing ".." are refused.
    const Case cases[] = {
        {"..png", {0, 0, 8, 8, {}}, false},     {"../a.png", {0, 0, 8, 8, {}}, false},
        {"a.png", {17, 16, 16, 16, {}}, false}, {"a.png", {16, 17, 16, 16, {}}, false},
        {"a.png", {0, 0, 32, 32, {}}, true},
    };
    for (const Case& c : cases) {
        emitter.staticAtlas = c.name;
        emitter.types[0].frames[0] = c.frame;
        root.entries = {EmitterEntry("E", emitter)};
        PtcFolder read;
        EXPECT_EQ(Read(WritePtcFile(root), read).empty(), c.good)
            << c.name << " " << c.frame.x << "," << c.frame.y;
    }
}

TEST(PtcFileTest, AnEmitterKeepsAtMostOneHundredThousandParticlesAlive) {
    // With the second type at 50000 a second and a life of 1 s, rate 50000 totals exactly 100000
    // and is read, while 50001 totals 100001 and fails with a message that begins "too many living
    // particles".
    for (float rate : {50000.0f, 50001.0f}) {
        PtcEmitter emitter = SampleEmitter(SampleType(rate, 1.0f, {1, 1, 1, 1}));
        emitter.types.push_back(SampleType(50000.0f, 1.0f, {1, 1, 1, 1}));
        PtcFolder root;
        root.entries = {EmitterEntry("E", emitter)};
        PtcFolder read;
        const std::string error = Read(WritePtcFile(root), read);
        EXPECT_EQ(error.empty(), rate == 50000.0f) << error;
        // rfind with position 0 only matches at the start, so it yields 0 when the message begins
        // with the text and npos otherwise.
        EXPECT_EQ(error.rfind("too many living particles", 0), rate == 50000.0f ? std::string::npos : 0u)
            << error;
    }
}

TEST(PtcFileTest, FoldersNestAtMostSixteenDeep) {
    // The loop wraps the emitter in depth folders, so 16 nested folders are read and 17 are
    // refused.
    for (int depth : {16, 17}) {
        PtcFolder root;
        PtcEntry inner = EmitterEntry("E", SampleEmitter(SampleType(1.0f, 1.0f, {1, 1, 1, 1})));
        for (int i = 0; i < depth; ++i) {
            inner = FolderEntry("F", {inner});
        }
        root.entries = {inner};
        PtcFolder read;
        const std::string error = Read(WritePtcFile(root), read);
        EXPECT_EQ(error.empty(), depth == 16) << error;
    }
}

}  // namespace
}  // namespace host::particles
