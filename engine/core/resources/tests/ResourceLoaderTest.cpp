/*
 * Tests how the resource loader finds its data root, and how it caches the repository, XML cache,
 * settings store and texts it builds over that root. A fake finder points the application and
 * default data folders at a temporary folder, so each loader reads only the files the test wrote
 * there. Clearing the cache drops the cached objects so they are made again on the next request,
 * and a new data root clears it too. Registered sinks hear of each clear, and holders of old
 * objects keep them. The last test runs in a child process because the platform fixed by the first
 * settings store stays fixed in that process.
 */
#include "engine/core/resources/ResourceLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/LanguageId.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PlatformSingleton.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;
using testing::DataFolder;

// The application and default data folders are both the given folder, and every other folder is an
// empty string.
class FakeFinder : public DirectoryFinder {
public:
    FakeFinder(std::string folder, std::string applicationName)
        : folder_(std::move(folder)), applicationName_(std::move(applicationName)) {}

    std::string GetApplicationName() override { return applicationName_; }
    std::string GetApplicationFolder() override { return folder_; }
    std::string GetDefaultDataFolder() override { return folder_; }
    std::string GetUserAppDataFolder() override { return ""; }
    std::string GetUserStorageFolder() override { return ""; }
    std::string GetPicturesFolder() override { return ""; }
    std::string GetTempFolder() override { return ""; }
    std::string GetDesktopFolder() override { return ""; }
    std::string GetDocumentsFolder() override { return ""; }

private:
    std::string folder_;
    std::string applicationName_;
};

// Counts the clears it hears and records which loader sent the last one.
class CountingSink : public ResourceLoaderEventSink {
public:
    void OnCacheCleared(ResourceLoader& loader) override {
        ++count;
        sender = &loader;
    }

    int count = 0;
    ResourceLoader* sender = nullptr;
};

// Returns the whole text of the resource, or "(missing)" when it cannot be opened, so either
// outcome can be compared as a string.
std::string Open(ResourceRepository& repository, const std::string& path) {
    RefCounterPtr<InputStream> stream;
    if (!repository.TryOpenResource(ResourceLocator(path), stream)) {
        return "(missing)";
    }
    std::string text;
    ReadStreamToString(text, *stream, stream->GetSize());
    return text;
}

// Matches on the start of each message, so an entry with trailing detail still counts.
size_t CountEntries(const CapturingLogBackend& log, const std::string& prefix) {
    const auto entries = log.Entries();
    return std::count_if(entries.begin(), entries.end(), [&](const CapturingLogBackend::Entry& entry) {
        return entry.message.starts_with(prefix);
    });
}

std::string ResourceLoaderXml(const std::string& dataDirectory) {
    return "<ResourceLoader><DataDirectory>" + dataDirectory + "</DataDirectory></ResourceLoader>";
}

// The file named after the application, "<application>.ResourceLoader.xml", wins over the shared
// ResourceLoader.xml. DataDirectory text is appended to the folder root as it stands, so "data"
// becomes root plus "data". No file, no element, or an own file that fails to parse all give the
// bare root, and the shared file is not consulted in that last case.
TEST(ResourceLoaderDataRootTest, ComesFromTheProgramsOwnFileElseTheSharedFileElseTheFolder) {
    struct Case {
        std::string name;
        std::string ownFile;
        std::string sharedFile;
        std::string expectedBelowFolder;
    };
    const std::vector<Case> cases = {
        {"both files", ResourceLoaderXml("/own"), ResourceLoaderXml("/shared"), "/own"},
        {"shared file only", "", ResourceLoaderXml("/shared"), "/shared"},
        {"no file", "", "", ""},
        {"text without a separator is glued on", "", ResourceLoaderXml("data"), "data"},
        {"no DataDirectory element", "", "<ResourceLoader/>", ""},
        {"own file that does not load", "<ResourceLoader>", ResourceLoaderXml("/shared"), ""},
    };
    for (const Case& c : cases) {
        DataFolder folder;
        if (!c.ownFile.empty()) {
            folder.WriteRootFile("ombrion.ResourceLoader.xml", c.ownFile);
        }
        if (!c.sharedFile.empty()) {
            folder.WriteRootFile("ResourceLoader.xml", c.sharedFile);
        }
        FakeFinder finder(folder.Root(), "ombrion");
        // FindDataDirectory and a loader built from the same finder must give the same root.
        EXPECT_EQ(impl::FindDataDirectory(finder), folder.Root() + c.expectedBelowFolder) << c.name;
        EXPECT_EQ(ResourceLoader(finder).GetDataDirectory(), folder.Root() + c.expectedBelowFolder) << c.name;
    }
}

// Members are built in declaration order, so the folder exists before the finder takes its root,
// and the finder before the loader is given it.
class ResourceLoaderTest : public ::testing::Test {
protected:
    DataFolder data;
    FakeFinder finder{data.Root(), "ombrion"};
    ResourceLoader loader{finder};
};

// The package is rewritten between reads. Version 2 and the second "opened" entry show that the
// clear made the loader mount the package again on the next request.
TEST_F(ResourceLoaderTest, ClearingTheCacheTellsEachListenerOnceAndPackagesMountAgainOnDemand) {
    data.WritePackage("xml.pak", {{"project.xml", "<project><Version>1</Version></project>"}});
    CountingSink first;
    CountingSink second;
    loader.AddSink(&first);
    loader.AddSink(&second);
    CapturingLogBackend log;

    // Holding the first repository keeps it alive across the clear, so it can be read later.
    const RefCounterPtr<ResourceRepository> before = loader.GetResourceRepository();
    EXPECT_EQ(loader.GetSettingsStore()->GetNodeRequired("project")->GetInt("Version", 0), 1);
    data.WritePackage("xml.pak", {{"project.xml", "<project><Version>2</Version></project>"}});
    loader.ClearCache();

    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(first.sender, &loader);
    EXPECT_EQ(CountEntries(log, "ResourceLoader cache clearing."), 1u);
    EXPECT_EQ(CountEntries(log, "ResourceLoader cache cleared."), 1u);
    EXPECT_NE(loader.GetResourceRepository(), before);
    EXPECT_EQ(loader.GetSettingsStore()->GetNodeRequired("project")->GetInt("Version", 0), 2);
    EXPECT_EQ(CountEntries(log, "Game data package opened."), 2u);
    // A caller that still holds the old repository goes on using it.
    EXPECT_EQ(Open(*before, "xml/project.xml"), "<project><Version>1</Version></project>");
    // The sinks are local objects whose addresses were given to the loader, so they are removed
    // before the test ends.
    loader.RemoveSink(&first);
    loader.RemoveSink(&second);
}

// Setting the same id twice logs only one change. {lng} becomes an underscore plus the id, so
// strings{lng}.xml opens strings_de.xml. The id outlives a cache clear, since the rebuilt
// repository still opens the French file.
TEST_F(ResourceLoaderTest, LanguageReachesTheRepositoryWhenItIsMadeAndWhenItChanges) {
    data.WriteGameData("text/strings.xml", "none");
    data.WriteGameData("text/strings_de.xml", "german");
    data.WriteGameData("text/strings_fr.xml", "french");
    CapturingLogBackend log;

    loader.SetLanguageId("de");
    loader.SetLanguageId("de");
    EXPECT_EQ(CountEntries(log, "ResourceLoader language id changed: de"), 1u);
    EXPECT_EQ(Open(*loader.GetResourceRepository(), "text/strings{lng}.xml"), "german");
    loader.SetLanguageId("fr");
    EXPECT_EQ(Open(*loader.GetResourceRepository(), "text/strings{lng}.xml"), "french");
    loader.ClearCache();
    EXPECT_EQ(Open(*loader.GetResourceRepository(), "text/strings{lng}.xml"), "french");
}

TEST_F(ResourceLoaderTest, LanguageIdsThatCouldChangeAFileNameAreRefused) {
    // The table accepts up to 16 ASCII letters, digits, '-' or '_', and refuses a 17th character.
    // It also refuses the empty id, dots, slashes, a backslash, a space, braces, a non-ASCII byte
    // and an embedded NUL.
    const std::pair<std::string, bool> cases[] = {
        {"EN", true},
        {"PTB", true},
        {"zh-Hans", true},
        {"en_US", true},
        {"x1", true},
        {"ABCDEFGHIJKLMNOP", true},
        {"ABCDEFGHIJKLMNOPQ", false},
        {"", false},
        {"..", false},
        {"EN/..", false},
        {"E N", false},
        {"EN\\", false},
        {"{lng}", false},
        {"\xC3\x84N", false},
        {std::string("E\0N", 3), false},
    };
    for (const auto& [id, valid] : cases) {
        EXPECT_EQ(IsValidLanguageId(id), valid) << id;
    }

    CapturingLogBackend log;
    loader.SetLanguageId("DE");
    // An invalid id throws and leaves the previous id in place.
    EXPECT_EQ(testing::ThrownMessage([&] { loader.SetLanguageId("../DE"); }),
              "Invalid language id \"../DE\".");
    EXPECT_EQ(loader.GetLanguageId(), "DE");
    // SetLanguageId takes the empty id even though IsValidLanguageId refuses it.
    loader.SetLanguageId("");
    EXPECT_EQ(loader.GetLanguageId(), "");
}

// The texts stay the same object until the language changes to a different id or the cache is
// cleared. Setting EN again keeps them, and texts made after a clear still carry EN.
TEST_F(ResourceLoaderTest, ChangingTheLanguageOrClearingTheCacheDropsTheTexts) {
    const RefCounterPtr<TextResources> first = loader.GetTextResources();
    EXPECT_EQ(loader.GetTextResources(), first);
    loader.SetLanguageId("EN");
    const RefCounterPtr<TextResources> english = loader.GetTextResources();
    EXPECT_NE(english, first);
    EXPECT_EQ(english->GetLanguageId(), "EN");
    loader.SetLanguageId("EN");
    EXPECT_EQ(loader.GetTextResources(), english);
    loader.ClearCache();
    EXPECT_NE(loader.GetTextResources(), english);
    EXPECT_EQ(loader.GetTextResources()->GetLanguageId(), "EN");
}

// Switching the root clears the cache once, as the sink's count of 1 shows. The settings are then
// read from the new folder, the new repository reports the new root, and the language id is kept.
TEST_F(ResourceLoaderTest, AnotherDataRootIsReadAfreshAndTheLanguageStays) {
    data.WriteGameData("xml/framework.xml", "<framework><GameTitle>First</GameTitle></framework>");
    DataFolder other;
    other.WriteGameData("xml/framework.xml", "<framework><GameTitle>Second</GameTitle></framework>");
    CountingSink sink;
    loader.AddSink(&sink);
    loader.SetLanguageId("DE");

    EXPECT_EQ(loader.GetSettingsStore()->GetNodeRequired("framework")->GetString("GameTitle"), "First");
    loader.SetDataDirectory(other.Root());
    EXPECT_EQ(loader.GetDataDirectory(), other.Root());
    EXPECT_EQ(loader.GetSettingsStore()->GetNodeRequired("framework")->GetString("GameTitle"), "Second");
    EXPECT_EQ(loader.GetResourceRepository()->GetDataRoot(), other.Root());
    EXPECT_EQ(loader.GetLanguageId(), "DE");
    EXPECT_EQ(sink.count, 1);
    loader.RemoveSink(&sink);
}

// Repeated requests return the same cache and store. The store's framework document is the very
// object the XML cache returns for that path, so the store reads through the loader's own cache.
TEST_F(ResourceLoaderTest, CachesAreMadeOverTheLoadersOwnRepository) {
    data.WriteGameData("xml/framework.xml", "<framework><GameTitle>Ombrion</GameTitle></framework>");

    EXPECT_EQ(loader.GetXmlResourceCache(), loader.GetXmlResourceCache());
    EXPECT_EQ(loader.GetSettingsStore(), loader.GetSettingsStore());
    EXPECT_EQ(loader.GetSettingsStore()->GetFrameworkDocument(),
              loader.GetXmlResourceCache()->LoadDocument(ResourceLocator("xml/framework.xml")));
}

// Through the singleton loader, a missing path or missing document gives a node with an empty path
// whose getters return the supplied defaults.
TEST(ResourceLoaderSingletonTest, MissingSettingsGiveAnEmptyNode) {
    RefCounterPtr<SettingsNode> node = GetSettings("project/No/Such/Path");

    EXPECT_EQ(node->GetPath(), "");
    EXPECT_EQ(node->GetInt("Joker1", 3), 3);
    EXPECT_EQ(GetSettings("nodocument")->GetString("Key", "default"), "default");
}

// The game edition reads its own document through the loader's settings
// store while the store is being made.
class EditionFromSettings : public PlatformEditionInfo {
public:
    explicit EditionFromSettings(ResourceLoader& loader) : loader_(loader) {}

    std::string GetOperatingSystem() const override { return Read("OperatingSystem"); }
    std::string GetFormFactor() const override { return Read("FormFactor"); }
    IntSize GetResolution() const override { return {}; }
    std::vector<GraphicsSet> GetGraphicsSets() const override { return {}; }
    // The named set carries only a name, so the test can see that the name from edition.xml became
    // the current graphics set.
    std::optional<GraphicsSet> GetNamedGraphicsSet() const override {
        GraphicsSet set;
        set.name = Read("GraphicsSet");
        return set;
    }

private:
    // Each call goes back through the loader and requires the edition node, so the values come
    // from whichever edition.xml the store holds at the time.
    std::string Read(const std::string& key) const {
        return loader_.GetSettingsStore()->GetNodeRequired("edition")->GetString(key);
    }

    ResourceLoader& loader_;
};

// The expected output shows the Android, M2 and Phone values taken at the first store as 3, 2 and
// Phone. After edition.xml changes to iOS, a clear and a second loader's store still leave 3 and
// 2.
TEST(ResourceLoaderDeathTest, FirstSettingsStoreOfTheProcessFixesThePlatformFromTheEdition) {
    // The threadsafe style runs the child by starting the test binary again up to this test,
    // instead of a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {  // the data folder goes before the exit
                DataFolder data;
                data.WriteGameData(
                    "xml/edition.xml",
                    "<edition><OperatingSystem>Android</OperatingSystem><FormFactor>M2</FormFactor>"
                    "<GraphicsSet>Phone</GraphicsSet></edition>");
                FakeFinder finder(data.Root(), "ombrion");
                ResourceLoader loader(finder);
                EditionFromSettings edition(loader);
                GetPlatformEditionInfoHook().Install(edition);
                loader.GetSettingsStore();
                std::fprintf(stderr, "first: %d %d %s\n", PlatformSingleton::GetCurrentOperatingSystem(),
                             PlatformSingleton::GetCurrentFormFactor(),
                             PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().name.c_str());

                data.WriteGameData("xml/edition.xml",
                                   "<edition><OperatingSystem>iOS</OperatingSystem></edition>");
                loader.ClearCache();
                loader.GetSettingsStore();
                ResourceLoader other(finder);
                other.GetSettingsStore();
                std::fprintf(stderr, "later: %d %d\n", PlatformSingleton::GetCurrentOperatingSystem(),
                             PlatformSingleton::GetCurrentFormFactor());
                GetPlatformEditionInfoHook().Uninstall();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "first: 3 2 Phone\nlater: 3 2\n");
}

}  // namespace
}  // namespace kol
