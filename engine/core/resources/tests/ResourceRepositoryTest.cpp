/*
 * Tests for ResourceRepository against a temporary DataFolder. They cover lookup among plain files
 * under GameData, ".pak" packages named after the first path component, and extension packages
 * listed by the edition info. They also cover case-insensitive matching, names without an
 * extension, language and graphics set rewriting, the kind of stream returned, absolute locators,
 * existence checks, and packages that are mounted lazily and only once. Log entries are counted to
 * tell how often a package was opened. Fake edition classes, installed through ScopedHook for a
 * single test, replace the platform and resource edition queries. The last tests check
 * impl::ComputeResourceVersion on its own.
 */
#include "engine/core/resources/ResourceRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/base/Hook.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceEditionInfo.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;
using testing::DataFolder;
using testing::ThrownMessage;

// Reads from the current position to the end, so after a Seek only the rest of the stream is
// returned.
std::string ReadAll(InputStream& stream) {
    std::string text;
    ReadStreamToString(text, stream, stream.GetSize() - stream.GetPosition());
    return text;
}

// The content of the resource, or "(missing)".
std::string Open(ResourceRepository& repository, const std::string& path) {
    // Turns a failed TryOpenResource into "(missing)" so expectations can be plain strings.
    // Exceptions from the repository still propagate to the caller.
    RefCounterPtr<InputStream> stream;
    if (!repository.TryOpenResource(ResourceLocator(path), stream)) {
        return "(missing)";
    }
    return ReadAll(*stream);
}

// Tests treat the number of "Game data package opened." log entries as the number of times a
// package was mounted.
size_t CountPackagesOpened(const CapturingLogBackend& log) {
    const auto entries = log.Entries();
    return std::count_if(entries.begin(), entries.end(), [](const CapturingLogBackend::Entry& entry) {
        return entry.message.starts_with("Game data package opened.");
    });
}

class FakeExtensionPackages : public ResourceEditionInfo {
public:
    // The repository searches these names in the order they are returned.
    std::vector<std::string> GetExtensionPackages() const override { return names; }

    std::vector<std::string> names;
};

// Reports an empty operating system and form factor and a default resolution. The named set is the
// only set offered, both in the list and as the named choice.
class FakeGraphicsEdition : public PlatformEditionInfo {
public:
    std::string GetOperatingSystem() const override { return ""; }
    std::string GetFormFactor() const override { return ""; }
    IntSize GetResolution() const override { return {}; }
    std::vector<GraphicsSet> GetGraphicsSets() const override { return {named}; }
    std::optional<GraphicsSet> GetNamedGraphicsSet() const override { return named; }

    GraphicsSet named;
};

class ResourceRepositoryTest : public ::testing::Test {
protected:
    // Declared before repository so it is constructed first. Members are initialised in
    // declaration order, and the repository needs data.Root().
    DataFolder data;
    RefCounterPtr<ResourceRepository> repository = MakeRef<ResourceRepository>(data.Root());
};

// A file whose spelling matches exactly wins. Otherwise the first match in the sorted listing
// wins, and "Xml" sorts before "xml" because upper-case letters have lower byte values.
TEST_F(ResourceRepositoryTest, PlainFilesAreFoundWhateverTheLetterCaseAndAnExactMatchComesFirst) {
    data.WriteGameData("xml/project.xml", "lower");
    data.WriteGameData("Xml/Project.xml", "mixed");
    data.WriteGameData("xml/Other.XML", "other");

    EXPECT_EQ(Open(*repository, "xml/project.xml"), "lower");
    EXPECT_EQ(Open(*repository, "Xml/Project.xml"), "mixed");
    // No exact match: the first of the sorted listing ("Xml" before "xml").
    EXPECT_EQ(Open(*repository, "XML/PROJECT.XML"), "mixed");
    EXPECT_EQ(Open(*repository, "xml/other.xml"), "other");
    EXPECT_EQ(Open(*repository, "xml/missing.xml"), "(missing)");
}

// A plain file under the package's folder beats the same record inside the package. Records found
// only in the package are still served, whatever the letter case.
TEST_F(ResourceRepositoryTest, APlainFileWinsOverTheSameRecordInItsFoldersPackage) {
    data.WriteGameData("xml/project.xml", "plain");
    data.WritePackage("xml.pak", {{"project.xml", "packed"}, {"framework.xml", "packed framework"}});

    EXPECT_EQ(Open(*repository, "xml/project.xml"), "plain");
    EXPECT_EQ(Open(*repository, "xml/framework.xml"), "packed framework");
    EXPECT_EQ(Open(*repository, "XML/FRAMEWORK.XML"), "packed framework");
}

TEST_F(ResourceRepositoryTest, PackageFileIsFoundWhateverTheLetterCaseOfItsName) {
    data.WritePackage("Levels.PAK", {{"Level_001.xml", "one"}});

    EXPECT_EQ(Open(*repository, "levels/level_001.xml"), "one");
}

// A failed lookup does not remember that the package was missing, so a package written later is
// found. The second open reuses the mounted package, so only one entry is logged.
TEST_F(ResourceRepositoryTest, FolderWithoutPackageMountsNothingAndIsCheckedAgainNextTime) {
    CapturingLogBackend log;

    EXPECT_EQ(Open(*repository, "text/strings.xml"), "(missing)");
    EXPECT_FALSE(repository->PackageExists("text"));
    data.WritePackage("text.pak", {{"strings.xml", "texts"}});

    EXPECT_EQ(Open(*repository, "text/strings.xml"), "texts");
    EXPECT_EQ(Open(*repository, "text/strings.xml"), "texts");
    EXPECT_EQ(CountPackagesOpened(log), 1u);
}

// "Logo.bmp" sorts before "logo.jpg" and "logo.png" because 'L' is below 'l', and the folder named
// "logo.jpg" is skipped. Inside the package, "click.ogg" wins although "click.wav" was written
// first, so the listing order decides, not the write order.
TEST_F(ResourceRepositoryTest, NameWithoutExtensionFindsTheFirstFileListedWithAnyExtension) {
    data.WriteGameData("gfx/logo.png", "png");
    data.WriteGameData("gfx/Logo.bmp", "bmp");
    data.WriteGameData("gfx/logo.jpg/inner.txt", "a folder is no file");
    data.WritePackage("sounds.pak", {{"click.wav", "wav"}, {"click.ogg", "ogg"}});

    EXPECT_EQ(Open(*repository, "gfx/logo"), "bmp");
    EXPECT_EQ(Open(*repository, "GFX/LOGO"), "bmp");
    EXPECT_EQ(Open(*repository, "sounds/click"), "ogg");
    EXPECT_EQ(Open(*repository, "gfx/none"), "(missing)");
}

// Until SetLanguage is called, "{lng}" is literal text and matches the file that is really named
// that way. After "de" it expands to "_de", and after "" it disappears.
TEST_F(ResourceRepositoryTest, LanguageWildcardExpandsOnlyOnceALanguageIsGiven) {
    data.WriteGameData("text/strings{lng}.xml", "unexpanded");
    data.WriteGameData("text/strings_de.xml", "german");
    data.WriteGameData("text/strings.xml", "no language");

    EXPECT_EQ(Open(*repository, "text/strings{lng}.xml"), "unexpanded");
    repository->SetLanguage("de");
    EXPECT_EQ(Open(*repository, "text/strings{lng}.xml"), "german");
    repository->SetLanguage("");
    EXPECT_EQ(Open(*repository, "text/strings{lng}.xml"), "no language");
}

TEST_F(ResourceRepositoryTest, GraphicsSetFolderIsInsertedOnceALanguageIsGiven) {
    FakeGraphicsEdition edition;
    edition.named.name = "Large";
    edition.named.source = "large";
    // The hook replaces the edition info only for this test's scope, and SelectGraphicsSet has to
    // run after it is installed to pick up the fake's named set.
    ScopedHook installed(GetPlatformEditionInfoHook(), edition);
    PlatformSingleton::GetInstance()->SelectGraphicsSet();
    data.WriteGameData("gfx/panel.png", "any set");
    data.WriteGameData("gfx/large/panel.png", "large set");

    EXPECT_EQ(Open(*repository, "gfx/panel.png"), "any set");
    // Before any language is set, GetOpenedLocator leaves the path unchanged and no set folder is
    // inserted.
    EXPECT_EQ(repository->GetOpenedLocator(ResourceLocator("gfx/panel.png")).GetPath(), "gfx/panel.png");
    repository->SetLanguage("en");
    EXPECT_EQ(Open(*repository, "gfx/panel.png"), "large set");
    EXPECT_EQ(Open(*repository, "xgfx/panel.png"), "any set");
    EXPECT_EQ(repository->GetOpenedLocator(ResourceLocator("gfx/panel.png")).GetPath(),
              "gfx/large/panel.png");
    // The "xgfx" name is opened as "gfx" without the set folder, while "{lng}" still expands to
    // "_en".
    EXPECT_EQ(repository->GetOpenedLocator(ResourceLocator("xgfx/panel{lng}.png")).GetPath(),
              "gfx/panel_en.png");
}

// Files under "gfx" open as random-access streams and XML opens as input only. Asking for random
// access returns false for a missing file but throws for a file that is not media.
TEST_F(ResourceRepositoryTest, MediaOpensWithRandomAccessAndOtherFilesAsInputOnly) {
    data.WriteGameData("gfx/a.png", "PNG!");
    data.WriteGameData("xml/a.xml", "<a/>");

    RefCounterPtr<InputStream> stream;
    ASSERT_TRUE(repository->TryOpenResource(ResourceLocator("gfx/a.png"), stream));
    EXPECT_NE(dynamic_cast<InputRandomAccessStream*>(stream.Get()), nullptr);
    ASSERT_TRUE(repository->TryOpenResource(ResourceLocator("xml/a.xml"), stream));
    EXPECT_EQ(dynamic_cast<InputRandomAccessStream*>(stream.Get()), nullptr);

    RefCounterPtr<InputRandomAccessStream> randomAccess;
    ASSERT_TRUE(repository->TryOpenRandomAccessResource(ResourceLocator("gfx/a.png"), randomAccess));
    // Seeking past "PN" leaves "G!" to read.
    randomAccess->Seek(2, SeekOriginBegin);
    EXPECT_EQ(ReadAll(*randomAccess), "G!");
    EXPECT_FALSE(repository->TryOpenRandomAccessResource(ResourceLocator("gfx/b.png"), randomAccess));
    EXPECT_NE(ThrownMessage([&] {
                  repository->TryOpenRandomAccessResource(ResourceLocator("xml/a.xml"), randomAccess);
              }),
              "(nothing thrown)");
}

TEST_F(ResourceRepositoryTest, AbsoluteLocatorOpensThatFile) {
    data.WriteRootFile("outside.txt", "absolute");
    RefCounterPtr<InputStream> stream;

    // A program-origin absolute locator opens a file outside GameData directly. A missing file
    // there gives false rather than an exception.
    ASSERT_TRUE(repository->TryOpenResource(
        ResourceLocator("/" + data.Root() + "/outside.txt", ResourceLocator::Origin::Program), stream));
    EXPECT_EQ(ReadAll(*stream), "absolute");
    EXPECT_FALSE(repository->TryOpenResource(
        ResourceLocator("/" + data.Root() + "/none.txt", ResourceLocator::Origin::Program), stream));
}

// Once a language has been set, each extension package is searched in the listed order, and a
// package comes before its plain folder. So "plain.xml" gives "shadowed" from extra.pak, and
// "both.xml" gives extra's plain file before bonus.pak is consulted.
TEST_F(ResourceRepositoryTest, ExtensionPackagesAreSearchedInOrderPackageBeforeItsPlainFolder) {
    FakeExtensionPackages edition;
    edition.names = {"extra", "bonus"};
    ScopedHook installed(GetResourceEditionInfoHook(), edition);
    data.WriteGameData("xml/base.xml", "base");
    data.WriteGameData("extra/xml/both.xml", "extra plain");
    data.WritePackage("extra.pak", {{"xml/packed.xml", "extra packed"}, {"xml/plain.xml", "shadowed"}});
    data.WriteGameData("extra/xml/plain.xml", "extra plain only");
    data.WritePackage("bonus.pak", {{"xml/both.xml", "bonus packed"}, {"xml/bonus.xml", "bonus"}});

    // Without a language the edition's packages are not searched.
    EXPECT_EQ(Open(*repository, "xml/bonus.xml"), "(missing)");
    repository->SetLanguage("");
    EXPECT_EQ(Open(*repository, "xml/base.xml"), "base");
    EXPECT_EQ(Open(*repository, "xml/packed.xml"), "extra packed");
    EXPECT_EQ(Open(*repository, "xml/plain.xml"), "shadowed");
    EXPECT_EQ(Open(*repository, "xml/both.xml"), "extra plain");
    EXPECT_EQ(Open(*repository, "xml/bonus.xml"), "bonus");
    EXPECT_EQ(Open(*repository, "xml/none.xml"), "(missing)");
}

// Opening a record from a damaged package throws with that package's path. ResourceExists returns
// false for such records instead of throwing, while plain files still count.
TEST_F(ResourceRepositoryTest, DamagedPackageThrowsWhenOpenedAndCountsAsMissingForExists) {
    data.WriteRootFile("xml.pak", "this is no package");
    data.WriteGameData("xml/plain.xml", "plain");

    EXPECT_EQ(ThrownMessage([&] { Open(*repository, "xml/packed.xml"); }),
              "Specified stream is not a data package \"" + data.Root() + "/xml.pak\".");
    EXPECT_FALSE(repository->ResourceExists(ResourceLocator("xml/packed.xml")));
    EXPECT_TRUE(repository->ResourceExists(ResourceLocator("xml/plain.xml")));
    EXPECT_FALSE(repository->ResourceExists(ResourceLocator("gfx/missing.png")));
}

// Both checks take a single name in the data root and match it without regard to letter case. They
// reject an empty name and names containing "..", and "..\\outside" matches nothing. A folder
// under GameData ("ce") counts as a data file, but "outside.txt", written beside GameData, does
// not.
TEST_F(ResourceRepositoryTest, DataFilesAndPackagesExistOnlyInsideTheDataRoot) {
    data.WriteGameData("ce/readme.txt", "collector's edition");
    data.WriteGameData("Bonus.txt", "file");
    data.WritePackage("extra.pak", {{"a.xml", "a"}});
    data.WriteRootFile("../outside.pak", "outside the root");
    data.WriteRootFile("outside.txt", "beside GameData");

    struct Case {
        std::string name;
        bool dataFile;
        bool package;
    };
    const std::vector<Case> cases = {
        {"ce", true, false},
        {"CE", true, false},
        {"bonus.txt", true, false},
        {"extra", false, true},
        {"EXTRA", false, true},
        {"missing", false, false},
        {"../outside.txt", false, false},
        {"../outside", false, false},
        {"", false, false},
        {"ce/../Bonus.txt", false, false},
        {"..\\outside", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repository->DataFileExists(c.name), c.dataFile) << c.name;
        EXPECT_EQ(repository->PackageExists(c.name), c.package) << c.name;
    }
    EXPECT_EQ(repository->GetGameDataFolder(), data.Root() + "/GameData");
}

// Eight threads ask for a record from a package that is not yet mounted. All of them must get its
// content, and the package must be mounted only once.
TEST_F(ResourceRepositoryTest, PackageIsMountedOnceWhenThreadsAskTogether) {
    data.WritePackage("xml.pak", {{"a.xml", "shared"}});
    CapturingLogBackend log;

    std::vector<std::thread> threads;
    std::vector<std::string> contents(8);
    for (size_t i = 0; i < contents.size(); ++i) {
        threads.emplace_back([&, i] { contents[i] = Open(*repository, "xml/a.xml"); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(std::count(contents.begin(), contents.end(), "shared"), 8);
    EXPECT_EQ(CountPackagesOpened(log), 1u);
}

// The version comes from the first of three sources that yields a number. First is GameData's
// res_version.txt, read as a leading integer after blanks ("  42\n" gives 42). Next is the data
// root's res_version.txt ("7 and more" gives 7). Last is the largest version among the ".pak"
// packages; "B.PAK" counts, giving 12. With none of these the result is 0.
TEST(ResourceVersionTest, ComesFromTheFirstSourceThatHoldsOne) {
    struct Case {
        std::string name;
        std::string gameDataFile;
        std::string rootFile;
        std::vector<std::pair<std::string, uint32_t>> packages;
        int expected;
    };
    const std::vector<Case> cases = {
        {"game data file with leading blanks", "  42\n", "7", {{"a.pak", 9}}, 42},
        {"game data file of letters, root file next", "abc", "7 and more", {{"a.pak", 9}}, 7},
        {"no files: the largest package version", "", "", {{"a.pak", 9}, {"B.PAK", 12}, {"c.pak", 3}}, 12},
        {"root file of letters: packages", "", "none", {{"a.pak", 5}}, 5},
        {"nothing at all", "", "", {}, 0},
    };
    for (const Case& c : cases) {
        DataFolder data;
        if (!c.gameDataFile.empty()) {
            data.WriteGameData("res_version.txt", c.gameDataFile);
        }
        if (!c.rootFile.empty()) {
            data.WriteRootFile("res_version.txt", c.rootFile);
        }
        for (const auto& [fileName, version] : c.packages) {
            data.WritePackage(fileName, {{"a.xml", "a"}}, 2, version);
        }
        EXPECT_EQ(impl::ComputeResourceVersion(data.Root()), c.expected) << c.name;
    }
}

// "b.pak.old" is ignored despite its version 50. The result is 5 rather than 9, so the unreadable
// "d.pak" stops the scan before "e.pak" is reached. A missing root yields 0.
TEST(ResourceVersionTest, PackagesCountOnlyWithTheirExtensionAndAnUnreadableOneEndsTheSearch) {
    DataFolder data;
    data.WritePackage("a.pak", {{"a.xml", "a"}}, 2, 5);
    data.WritePackage("b.pak.old", {{"a.xml", "a"}}, 2, 50);
    data.WritePackage("c.pak", {{"a.xml", "a"}}, 1);
    data.WriteRootFile("d.pak", "not a package");
    data.WritePackage("e.pak", {{"a.xml", "a"}}, 2, 9);

    EXPECT_EQ(impl::ComputeResourceVersion(data.Root()), 5);
    EXPECT_EQ(impl::ComputeResourceVersion(data.Root() + "/missing"), 0);
}

}  // namespace
}  // namespace kol
