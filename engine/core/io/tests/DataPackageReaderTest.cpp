/*
 * Tests DataPackageReader on package files in a temporary folder. It covers the documented
 * packages of each version, damaged headers and directories, case-insensitive lookup that finds
 * names without their extension, and which stream type each record opens as. It also covers
 * seeking in a stored record, records that outlive their reader, two threads reading two packages
 * crosswise, and finding a package file by name in any letter case. Most packages come from
 * DataPackageWriter; MakeRawPackage builds the ones whose directory must be malformed.
 */
#include "engine/core/io/DataPackageReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/DataPackageWriter.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/testing/DataPackageVectors.h"
#include "engine/core/io/testing/StreamDoubles.h"

namespace kol::impl {
namespace {

using testing::BytesToText;
using testing::CapturingLogBackend;
using testing::FromHex;
using testing::TemporaryFolder;
using testing::ThrownMessage;
using testing::WriteFileText;

struct RecordSource {
    std::string name;
    std::string content;
    bool compress = false;
};

// The resource version is always 0, which every writable version accepts. The records keep their
// listed order and compression choice.
std::string MakePackage(uint8_t version, uint32_t parameter, const std::vector<RecordSource>& records) {
    DataPackageWriter writer(version, parameter, 0);
    for (const RecordSource& record : records) {
        writer.AddRecord(record.name, std::vector<uint8_t>(record.content.begin(), record.content.end()),
                         record.compress);
    }
    RefCounterPtr<testing::MemoryOutputStream> out = MakeRef<testing::MemoryOutputStream>();
    writer.Write(*out);
    return BytesToText(out->bytes);
}

// A package file whose scrambled part is the given body, as it stands.
std::string MakeRawPackage(uint32_t parameter, const std::string& body) {
    std::string file = std::string("kolpk\x01", 6);
    for (int shift = 0; shift < 32; shift += 8) {
        file += static_cast<char>(parameter >> shift);
    }
    std::vector<uint8_t> scrambled(body.begin(), body.end());
    ScrambleDataPackageBytes(parameter, 0, scrambled.data(), static_cast<uint32_t>(scrambled.size()));
    return file + BytesToText(scrambled);
}

// Little-endian, as in the package: Le32(25) is 19 00 00 00.
std::string Le32(uint32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>(value >> shift);
    }
    return bytes;
}

// The buffer is only 7 bytes, so every record is read in several calls whose boundaries fall at
// odd places. Reading stops at the first call that returns 0.
std::string ReadAll(InputStream& stream) {
    std::string text;
    char buffer[7];
    for (uint32_t got = stream.Read(buffer, sizeof(buffer)); got > 0;
         got = stream.Read(buffer, sizeof(buffer))) {
        text.append(buffer, got);
    }
    return text;
}

// Returns the marker "(missing)" when the lookup fails, so a missing record shows up as an
// ordinary string mismatch.
std::string ReadRecord(const DataPackageReader& package, const std::string& name) {
    RefCounterPtr<InputStream> stream;
    if (!package.OpenRecord(name, stream)) {
        return "(missing)";
    }
    return ReadAll(*stream);
}

class DataPackageReaderTest : public ::testing::Test {
protected:
    // Each call overwrites the file of that name, so the loops below reuse one path for every
    // case.
    std::string WritePackageFile(const std::string& name, const std::string& content) {
        const std::string path = folder.File(name);
        WriteFileText(path, content);
        return path;
    }

    TemporaryFolder folder;
};

// Each case gives the records in directory order, so both GetRecords' order and each record's
// content are checked.
TEST_F(DataPackageReaderTest, DocumentedPackagesOfEveryVersionOpen) {
    const struct {
        const char* hex;
        uint32_t parameter;
        uint32_t resourceVersion;
        std::vector<std::pair<std::string, std::string>> records;
    } cases[] = {
        {testing::kPackageA, 0x12345678, 42, {{"common/a.png", "PNG!"}, {"common/a.xml", "<a/>"}}},
        {testing::kPackageB, 0xCAFEF00D, 0, {{"level.txt", "hello hello hello"}}},
        {testing::kPackageC, 0, 0, {{"x/y.bin", std::string("\0\1\2\3", 4)}}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<DataPackageReader> package =
            MakeRef<DataPackageReader>(WritePackageFile("p.pak", BytesToText(FromHex(c.hex))));
        EXPECT_EQ(package->GetParameter(), c.parameter);
        EXPECT_EQ(package->GetResourceVersion(), c.resourceVersion);
        ASSERT_EQ(package->GetRecords().size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(package->GetRecords()[i].name, c.records[i].first);
            EXPECT_EQ(ReadRecord(*package, c.records[i].first), c.records[i].second);
        }
    }
}

// A wrong magic, a short file and an empty file are "not a package". Exactly the magic with no
// version byte is an early end of stream. Versions 3 and 255 are named in the message. Cutting
// package A at 12 bytes ends inside its 14-byte header; cutting it at 17 ends in the bytes right
// after the header.
TEST_F(DataPackageReaderTest, HeaderErrors) {
    const std::string packageA = BytesToText(FromHex(testing::kPackageA));
    const struct {
        std::string content;
        std::string message;
    } cases[] = {
        {"kolpx" + packageA.substr(5), "Specified stream is not a data package \"$\"."},
        {"kol", "Specified stream is not a data package \"$\"."},
        {"", "Specified stream is not a data package \"$\"."},
        {"kolpk", "Error reading stream \"$\". Unexpected end of stream."},
        {"kolpk\x03" + packageA.substr(6), "Unsupported data package version \"$\". Version=3."},
        {"kolpk\xff" + packageA.substr(6), "Unsupported data package version \"$\". Version=255."},
        {packageA.substr(0, 12), "Error reading stream \"$\". Unexpected end of stream."},
        {packageA.substr(0, 17), "Error reading stream \"$\". Unexpected end of stream."},
    };
    for (const auto& c : cases) {
        const std::string path = WritePackageFile("bad.pak", c.content);
        std::string expected = c.message;
        // The message holds the file's path, which depends on the temporary folder, so '$' is
        // replaced with it here.
        expected.replace(expected.find('$'), 1, path);
        EXPECT_EQ(ThrownMessage([&] { DataPackageReader package(path); }), expected) << c.message;
    }
}

// The outputs start at 1, so a value the reader failed to set cannot pass for a real 0. Only the
// version 2 package leaves the stream at 14; the other versions stop at 10.
TEST(ReadDataPackageHeader, HeaderEndsAfterTheResourceVersionOnlyInVersion2) {
    const struct {
        const char* hex;
        uint32_t parameter;
        uint32_t resourceVersion;
        uint32_t headerSize;
    } cases[] = {
        {testing::kPackageA, 0x12345678, 42, 14},
        {testing::kPackageB, 0xCAFEF00D, 0, 10},
        {testing::kPackageC, 0, 0, 10},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = FromHex(c.hex);
        MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()), "memory");
        uint32_t parameter = 1;
        uint32_t resourceVersion = 1;
        // The resource version comes before the parameter in this call's arguments.
        ReadDataPackageHeader(stream, resourceVersion, parameter);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(resourceVersion, c.resourceVersion);
        EXPECT_EQ(stream.GetPosition(), c.headerSize);
    }
}

// In these bodies a directory is a record count, then per record a name length, the name and four
// 32-bit fields. A count of 2 with one entry fails on the count. A name length of 5 is refused
// although 17 bytes follow, because the name and the 16 bytes of fields need 21. Fields of
// 0xFFFFFFFF must be refused, not wrap around to a small sum.
TEST_F(DataPackageReaderTest, DirectoryThatDoesNotFitThePackageIsRefused) {
    const std::string zeros(16, '\0');
    const struct {
        std::string body;
        std::string detail;
    } cases[] = {
        {Le32(0xFFFFFFFF) + zeros, "Record count=4294967295 exceeds the package size"},
        {Le32(2) + Le32(1) + "a" + Le32(0) + Le32(4) + Le32(25) + Le32(4),
         "Record count=2 exceeds the package size"},
        {Le32(1) + Le32(0x7FFFFFFF) + zeros, "Record name length=2147483647 exceeds the package size"},
        {Le32(1) + Le32(0xFFFFFFFF) + zeros, "Record name length=4294967295 exceeds the package size"},
        {Le32(1) + Le32(5) + "a" + zeros, "Record name length=5 exceeds the package size"},
        {Le32(1) + Le32(1) + "a" + Le32(0) + Le32(4) + Le32(25) + Le32(5) + "1234",
         "Record \"a\" lies outside the package"},
        {Le32(1) + Le32(1) + "a" + Le32(0) + Le32(4) + Le32(0xFFFFFFFF) + Le32(2) + "12",
         "Record \"a\" lies outside the package"},
        {Le32(1) + Le32(1) + "a" + Le32(0) + Le32(4) + Le32(1) + Le32(0xFFFFFFFF) + "12",
         "Record \"a\" lies outside the package"},
    };
    for (const auto& c : cases) {
        // Any parameter will do; the reader takes it from the header and unscrambles the body with
        // it.
        const std::string path = WritePackageFile("damaged.pak", MakeRawPackage(0x5EED, c.body));
        EXPECT_EQ(ThrownMessage([&] { DataPackageReader package(path); }),
                  "Damaged data package directory \"" + path + "\". " + c.detail + ".")
            << c.detail;
    }
}

// An extension given in the name must match ("a.jpg" finds nothing). A name without an extension
// matches any extension, and letter case is ignored on both sides. The dot in "v1.2" belongs to a
// folder and is not an extension. Folder names alone ("common", "common/") are not records.
TEST_F(DataPackageReaderTest, LookupIgnoresCaseAndFindsNamesWithoutExtension) {
    const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(
        WritePackageFile("gfx.pak", MakePackage(1, 99,
                                                {{"common/a.xml", "xml"},
                                                 {"common/a.png", "png"},
                                                 {"common/b", "bare"},
                                                 {"Common/C.TXT", "text"},
                                                 {"v1.2/d.dat", "dotted folder"}})));
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"common/a", "common/a.png"},  // the smaller of the two keys
        {"COMMON/A.XML", "common/a.xml"},
        {"common/a.png", "common/a.png"},
        {"common/b", "common/b"},
        {"common/c", "Common/C.TXT"},
        {"v1.2/d", "v1.2/d.dat"},
        {"common/a.jpg", "(none)"},
        {"common/x", "(none)"},
        {"common", "(none)"},
        {"common/", "(none)"},
    };
    for (const auto& c : cases) {
        const DataPackageEntry* entry = package->Lookup(c.name);
        EXPECT_EQ(entry != nullptr ? entry->name : "(none)", c.found) << c.name;
    }
}

// Only stored records that are not XML open as random-access streams. Stored XML and every
// compressed record open as sequential streams. GetSize is the unpacked size even when compressed,
// and every stream is named after the package path, a slash and the record name.
TEST_F(DataPackageReaderTest, RecordKindsDecideTheStreamType) {
    const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(
        WritePackageFile("gfx.pak", MakePackage(2, 3,
                                                {{"a/panel.png", "png bytes"},
                                                 {"a/panel.xml", "<xml/>"},
                                                 {"a/packed.png", "packed png", true},
                                                 {"a/packed.xml", "<packed/>", true}})));
    const struct {
        const char* name;
        bool randomAccess;
        uint32_t size;
        const char* content;
    } cases[] = {
        {"a/panel.png", true, 9, "png bytes"},
        {"a/PANEL", true, 9, "png bytes"},  // the lookup finds the png, whose type counts
        {"a/panel.xml", false, 6, "<xml/>"},
        {"a/packed.png", false, 10, "packed png"},
        {"a/packed.xml", false, 9, "<packed/>"},
    };
    for (const auto& c : cases) {
        RefCounterPtr<InputStream> stream;
        ASSERT_TRUE(package->OpenRecord(c.name, stream)) << c.name;
        EXPECT_EQ(dynamic_cast<InputRandomAccessStream*>(stream.Get()) != nullptr, c.randomAccess) << c.name;
        EXPECT_EQ(stream->GetSize(), c.size) << c.name;
        EXPECT_EQ(ReadAll(*stream), c.content) << c.name;
        EXPECT_EQ(stream->GetName().substr(0, package->GetPath().size() + 3), package->GetPath() + "/a/");
    }
    // A lookup that fails returns false and leaves the caller's stream as it was.
    RefCounterPtr<InputStream> untouched = MakeRef<MemoryInputStream>("", 0, "kept");
    EXPECT_FALSE(package->OpenRecord("a/missing.png", untouched));
    EXPECT_EQ(untouched->GetName(), "kept");
}

// After reading 4 bytes from 3 the position is 7, and seeking back 5 gives 2. From 2 only 8 of the
// 16 asked-for bytes remain. A seek before the start or past the end throws and leaves the
// position where it was, here 10.
TEST_F(DataPackageReaderTest, RecordStreamSeeksWithinItsStoredBytes) {
    const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(WritePackageFile(
        "sfx.pak", MakePackage(2, 0xABCDEF, {{"first.ogg", "xx"}, {"music/theme.ogg", "0123456789"}})));
    RefCounterPtr<InputStream> opened;
    ASSERT_TRUE(package->OpenRecord("music/theme.ogg", opened));
    RefCounterPtr<InputRandomAccessStream> record = InputStream::GetRandomAccessStream(opened);
    const std::string name = package->GetPath() + "/music/theme.ogg";
    EXPECT_EQ(record->GetName(), name);
    EXPECT_EQ(record->GetSize(), 10u);

    char buffer[16] = {};
    record->Seek(3, SeekOriginBegin);
    ASSERT_EQ(record->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    record->Seek(-5, SeekOriginCurrent);
    EXPECT_EQ(record->GetPosition(), 2u);
    ASSERT_EQ(record->Read(buffer, sizeof(buffer)), 8u);
    EXPECT_EQ(std::string(buffer, 8), "23456789");

    record->Seek(0, SeekOriginEnd);
    EXPECT_EQ(record->Read(buffer, 1), 0u);
    const std::string pastTheEnd =
        "Error setting stream position \"" + name + "\". Unexpected end of stream.";
    EXPECT_EQ(ThrownMessage([&] { record->Seek(1, SeekOriginEnd); }), pastTheEnd);
    EXPECT_EQ(ThrownMessage([&] { record->Seek(11, SeekOriginBegin); }), pastTheEnd);
    EXPECT_EQ(ThrownMessage([&] { record->Seek(-1, SeekOriginBegin); }), pastTheEnd);
    EXPECT_EQ(record->GetPosition(), 10u);
}

// The record is read after its reader has been destroyed and still gives its bytes. The log holds
// exactly one "opened" and one "closed" line for the file.
TEST_F(DataPackageReaderTest, OpenRecordOutlivesItsPackage) {
    CapturingLogBackend log;
    const std::string path = WritePackageFile("xml.pak", MakePackage(2, 5, {{"a.xml", "<kept/>"}}));
    RefCounterPtr<InputStream> record;
    {
        const RefCounterPtr<DataPackageReader> package = MakeRef<DataPackageReader>(path);
        ASSERT_TRUE(package->OpenRecord("a.xml", record));
    }
    EXPECT_EQ(ReadAll(*record), "<kept/>");

    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) {
        if (entry.severity == LogSeverityInfo) {
            lines.push_back(entry.message);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Game data package opened. Path: " + path,
                                               "Game data package closed. Path: " + path}));
}

// Each thread keeps a record of one package open while it reads the other
// package's records, the order in which a lock held for a stream's whole life
// would wait for ever.
TEST_F(DataPackageReaderTest, TwoThreadsReadingTwoPackagesCrosswiseFinish) {
    // Eight contents of 5000 to 5700 bytes, each stored once as a PNG and once compressed as XML,
    // so both record kinds are read across the threads.
    std::vector<RecordSource> records;
    for (int i = 0; i < 8; ++i) {
        std::string content(5000 + i * 100, static_cast<char>('a' + i));
        records.push_back({"r/" + std::to_string(i) + ".png", content, false});
        records.push_back({"r/" + std::to_string(i) + ".xml", content, true});
    }
    const RefCounterPtr<DataPackageReader> first =
        MakeRef<DataPackageReader>(WritePackageFile("one.pak", MakePackage(2, 1, records)));
    const RefCounterPtr<DataPackageReader> second =
        MakeRef<DataPackageReader>(WritePackageFile("two.pak", MakePackage(2, 2, records)));

    // Opens a record in one package and reads 100 bytes of it. While that stream is still open, it
    // reads the same record whole from the other package, then finishes the first stream.
    // Mismatches are counted in an int that only this thread writes, and checked after both
    // threads join.
    auto readCrosswise = [&records](const DataPackageReader& held, const DataPackageReader& other,
                                    int& mismatches) {
        for (int round = 0; round < 5; ++round) {
            for (const RecordSource& source : records) {
                RefCounterPtr<InputStream> open;
                held.OpenRecord(source.name, open);
                char piece[100];
                const uint32_t got = open->Read(piece, sizeof(piece));
                mismatches += ReadRecord(other, source.name) != source.content;
                mismatches += std::string(piece, got) + ReadAll(*open) != source.content;
            }
        }
    };
    int firstMismatches = 0;
    int secondMismatches = 0;
    std::thread one([&] { readCrosswise(*first, *second, firstMismatches); });
    std::thread two([&] { readCrosswise(*second, *first, secondMismatches); });
    one.join();
    two.join();
    EXPECT_EQ(firstMismatches, 0);
    EXPECT_EQ(secondMismatches, 0);
}

// A name that matches exactly wins over other letter cases ("xml"). Otherwise the first match in
// the sorted listing is taken, so "Sfx.pak" comes before "sfx.PAK" because capitals sort first. A
// folder called "video.pak" is not a package.
TEST_F(DataPackageReaderTest, PackageFileIsFoundWhateverItsLetterCase) {
    WriteFileText(folder.File("GFX.Pak"), "g");
    WriteFileText(folder.File("xml.pak"), "x");
    WriteFileText(folder.File("XML.PAK"), "X");
    WriteFileText(folder.File("Sfx.pak"), "s");
    WriteFileText(folder.File("sfx.PAK"), "s");
    std::filesystem::create_directory(folder.File("video.pak"));
    const struct {
        const char* package;
        std::string found;
    } cases[] = {
        {"gfx", folder.File("GFX.Pak")},
        {"Gfx", folder.File("GFX.Pak")},
        {"xml", folder.File("xml.pak")},  // the exact name first
        {"XML", folder.File("XML.PAK")},
        {"SFX", folder.File("Sfx.pak")},  // else the first in the sorted listing
        {"video", ""},
        {"fonts", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindDataPackageFile(folder.Path(), c.package), c.found) << c.package;
    }
    // A folder that does not exist gives an empty path rather than an exception.
    EXPECT_EQ(FindDataPackageFile(folder.File("missing"), "gfx"), "");
}

}  // namespace
}  // namespace kol::impl
