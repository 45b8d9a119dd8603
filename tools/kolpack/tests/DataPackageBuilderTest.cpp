/*
 * Tests for DataPackageBuilder. Each test fills a "gfx" folder inside a temporary folder, builds
 * gfx.pak beside it, and reads the result back with the engine's DataPackageReader or as raw
 * bytes. The tests check the exact bytes of one package, the choice of stored or compressed
 * records, every format version, the names that are refused, and the default scrambling parameter.
 */
#include "tools/kolpack/DataPackageBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/DataPackageReader.h"
#include "engine/core/io/testing/DataPackageVectors.h"

namespace kol::impl {
namespace {

using testing::ReadFileText;
using testing::TemporaryFolder;
using testing::ThrownMessage;

// Returns the record's whole content, or the marker "(missing)" when the package has no record by
// that name. This lets a missing record show up as a plain mismatch in EXPECT_EQ.
std::string ReadRecord(const DataPackageReader& package, const std::string& name) {
    RefCounterPtr<InputStream> stream;
    if (!package.OpenRecord(name, stream)) {
        return "(missing)";
    }
    std::string text;
    ReadStreamToString(text, *stream, stream->GetSize());
    return text;
}

// A data folder to pack and a place for the package.
class DataPackageBuilderTest : public ::testing::Test {
protected:
    // Only the "gfx" folder is made here. AddFile creates the subfolders a name needs, so a test
    // can drop files at any depth.
    void SetUp() override { std::filesystem::create_directory(data_); }

    void AddFile(const std::string& name, const std::string& content) {
        const std::filesystem::path path = data_ / name;
        std::filesystem::create_directories(path.parent_path());
        testing::WriteFileText(path.string(), content);
    }

    // Builds the package, then opens it again with the reader. A build that throws fails the test.
    RefCounterPtr<DataPackageReader> Build(const DataPackageBuildOptions& options) {
        DataPackageBuilder(options).Build(data_.string(), package_);
        return MakeRef<DataPackageReader>(package_);
    }

    // Gives the message of the exception the build throws, so a test can compare the exact
    // wording.
    std::string BuildFailure(const DataPackageBuildOptions& options) {
        return ThrownMessage([&] { DataPackageBuilder(options).Build(data_.string(), package_); });
    }

    TemporaryFolder folder_;
    // Defined after folder_, so the temporary folder exists before this path is derived from it.
    const std::filesystem::path data_ = std::filesystem::path(folder_.Path()) / "gfx";
    const std::string package_ = folder_.File("gfx.pak");
};

// The two dot-named entries must be left out. Otherwise the bytes would differ from the reference
// vector.
TEST_F(DataPackageBuilderTest, StoredFolderGivesTheDocumentedPackage) {
    AddFile("common/a.xml", "<a/>");
    AddFile("common/a.png", "PNG!");
    AddFile(".gitignore", "hidden files stay out");
    AddFile("common/.cache/b.png", "and so do hidden folders");
    // The parameter and resource version are fixed so the output does not depend on the package's
    // name. All records are stored, so the bytes can be checked directly.
    DataPackageBuilder({.formatVersion = 2,
                        .resourceVersion = 42,
                        .parameter = 0x12345678,
                        .storage = RecordStorage::Stored})
        .Build(data_.string(), package_);
    EXPECT_EQ(ReadFileText(package_), testing::BytesToText(testing::FromHex(testing::kPackageA)));
}

TEST_F(DataPackageBuilderTest, StorageChoosesWhichRecordsAreCompressed) {
    AddFile("common/panel.png", std::string(3000, 'p'));
    AddFile("xml/screens.xml", std::string(3000, 'x'));
    AddFile("music.OGG", "ogg bytes");
    const struct {
        RecordStorage storage;
        bool pngCompressed;
        bool xmlCompressed;
        bool oggCompressed;
    } cases[] = {
        {RecordStorage::ByType, false, true, false},
        {RecordStorage::Stored, false, false, false},
        {RecordStorage::Compressed, true, true, true},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<DataPackageReader> package = Build({.storage = c.storage});
        EXPECT_EQ(package->Lookup("common/panel.png")->compressed, c.pngCompressed);
        EXPECT_EQ(package->Lookup("xml/screens.xml")->compressed, c.xmlCompressed);
        // The file on disk is music.OGG, yet a lookup by the lower-case name finds it.
        EXPECT_EQ(package->Lookup("music.ogg")->compressed, c.oggCompressed);
        EXPECT_EQ(ReadRecord(*package, "common/panel.png"), std::string(3000, 'p'));
        EXPECT_EQ(ReadRecord(*package, "xml/screens.xml"), std::string(3000, 'x'));
        EXPECT_EQ(ReadRecord(*package, "music.ogg"), "ogg bytes");
    }
}

TEST_F(DataPackageBuilderTest, EveryFormatVersionReadsBack) {
    AddFile("a/b.txt", "text");
    const struct {
        uint8_t version;
        uint32_t resourceVersion;
        size_t headerSize;
    } cases[] = {{0, 0, 10}, {1, 0, 10}, {2, 7, 14}};
    // The header is 10 bytes for versions 0 and 1 and 14 for version 2. With only one record,
    // header plus the record's offset plus its stored size must equal the file's length.
    for (const auto& c : cases) {
        const RefCounterPtr<DataPackageReader> package =
            Build({.formatVersion = c.version, .resourceVersion = c.resourceVersion, .parameter = 0xFEED});
        const std::string bytes = ReadFileText(package_);
        // Byte 5 of the file holds the format version.
        EXPECT_EQ(bytes[5], static_cast<char>(c.version));
        EXPECT_EQ(package->GetResourceVersion(), c.resourceVersion);
        EXPECT_EQ(package->GetParameter(), 0xFEEDu);
        const DataPackageEntry& entry = *package->Lookup("a/b.txt");
        EXPECT_EQ(c.headerSize + entry.offset + entry.storedSize, bytes.size());
        EXPECT_EQ(ReadRecord(*package, "a/b.txt"), "text");
    }
}

// An existing package must survive a refused build. The last check reads "old package" back after
// all the failures.
TEST_F(DataPackageBuilderTest, FilesThatNoLocatorFindsAreRefusedAndTheOldPackageStays) {
    testing::WriteFileText(package_, "old package");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"common/ panel.png", "File name cannot be reached by a resource path \"$/common/ panel.png\"."},
        {"common/panel.png ", "File name cannot be reached by a resource path \"$/common/panel.png \"."},
        {"common/a\\b.png", "File name cannot be reached by a resource path \"$/common/a\\b.png\"."},
    };
    // Names with a space at either end of a component, and names holding a backslash, are refused.
    // Each message quotes the full path, with the data folder in place of '$'.
    for (const auto& c : cases) {
        AddFile(c.file, "x");
        std::string expected = c.message;
        expected.replace(expected.find('$'), 1, data_.string());
        EXPECT_EQ(BuildFailure({}), expected) << c.file;
        // The refused file is removed, so the next case fails only because of its own name.
        std::filesystem::remove(data_ / c.file);
    }
    // These two names differ only in letter case, which the builder refuses and names the second
    // one.
    AddFile("common/Panel.png", "1");
    AddFile("common/panel.PNG", "2");
    EXPECT_EQ(BuildFailure({}),
              "Data package record names must differ in more than letter case \"common/panel.PNG\".");
    EXPECT_EQ(ReadFileText(package_), "old package");
}

// With no data folder, the message contains the folder's path and no package file is left behind.
TEST_F(DataPackageBuilderTest, MissingFolderFails) {
    std::filesystem::remove(data_);
    EXPECT_NE(BuildFailure({}).find(data_.string()), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(package_));
}

// Only the file name feeds the default: "build/data/gfx.pak" and "gfx.pak" give the same value,
// and another name gives a different one.
TEST(DataPackageBuilder, DefaultParameterIsTheCrcOfThePackageName) {
    EXPECT_EQ(DataPackageBuilder::MakeDefaultParameter("build/data/gfx.pak"), 0x76E8B837u);
    EXPECT_EQ(DataPackageBuilder::MakeDefaultParameter("gfx.pak"), 0x76E8B837u);
    EXPECT_NE(DataPackageBuilder::MakeDefaultParameter("xml.pak"), 0x76E8B837u);
}

}  // namespace
}  // namespace kol::impl
