/*
 * Checks XmlResourceCache over a ResourceRepository rooted at a temporary data folder. It covers
 * one parsed document per locator whatever its letter case, one document shared by concurrent
 * callers, and the store flag. It also covers not-found and parse errors, node paths, and locators
 * that depend on the language. Each test gets a fresh repository and cache. Files are rewritten
 * after a load to show whether the cache reads them again.
 */
#include "engine/core/resources/XmlResourceCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"

namespace kol {
namespace {

using testing::DataFolder;
using testing::ThrownMessage;

class XmlResourceCacheTest : public ::testing::Test {
protected:
    DataFolder data;
    // Members initialize in declaration order, so the folder exists before the repository uses its
    // root, and the repository exists before the cache.
    RefCounterPtr<ResourceRepository> repository = MakeRef<ResourceRepository>(data.Root());
    RefCounterPtr<XmlResourceCache> cache = MakeRef<XmlResourceCache>(repository);
};

TEST_F(XmlResourceCacheTest, TwoSpellingsOfOneLocatorGiveOneParsedDocument) {
    data.WriteGameData("xml/project.xml", "<project><Version>1</Version></project>");

    const RefCounterPtr<XmlNode> first = cache->LoadDocument(ResourceLocator("xml/project.xml"));
    data.WriteGameData("xml/project.xml", "<project><Version>2</Version></project>");
    // The second load uses another letter case and comes after a rewrite, yet still returns the
    // first parse with Version 1.
    const RefCounterPtr<XmlNode> second = cache->LoadDocument(ResourceLocator("XML/PROJECT.XML"));

    EXPECT_EQ(first, second);
    EXPECT_EQ(second->GetString("Version"), "1");
}

TEST_F(XmlResourceCacheTest, ThreadsAskingTogetherAllGetTheDocumentThatIsKept) {
    data.WriteGameData("xml/project.xml", "<project/>");
    std::vector<RefCounterPtr<XmlNode>> roots(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < roots.size(); ++i) {
        // i is captured by value because the loop variable changes. Each thread writes only its
        // own slot of roots.
        threads.emplace_back([&, i] { roots[i] = cache->LoadDocument(ResourceLocator("xml/project.xml")); });
    }
    // Joining before reading roots makes every thread's result visible.
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Whichever parse was kept, every thread got that same pointer.
    for (const RefCounterPtr<XmlNode>& root : roots) {
        EXPECT_EQ(root, cache->LoadDocument(ResourceLocator("xml/project.xml")));
    }
}

TEST_F(XmlResourceCacheTest, DocumentLoadedWithoutStoreIsParsedAgainNextTime) {
    data.WriteGameData("xml/doc.xml", "<doc>1</doc>");
    const ResourceLocator locator("xml/doc.xml");

    // Not stored: the next stored load parses again and sees "2". Loads after that keep returning
    // the stored "2" despite the "3" on disk. A load without the flag acts as stored.
    const RefCounterPtr<XmlNode> unstored = cache->LoadDocument(locator, false);
    data.WriteGameData("xml/doc.xml", "<doc>2</doc>");
    const RefCounterPtr<XmlNode> stored = cache->LoadDocument(locator, true);
    data.WriteGameData("xml/doc.xml", "<doc>3</doc>");

    EXPECT_EQ(unstored->GetText(), "1");
    EXPECT_EQ(stored->GetText(), "2");
    EXPECT_EQ(cache->LoadDocument(locator), stored);
}

TEST_F(XmlResourceCacheTest, MissingResourceIsFalseForTryAndTheNotFoundErrorOtherwise) {
    RefCounterPtr<XmlNode> root;

    EXPECT_FALSE(cache->TryLoadDocument(ResourceLocator("xml/none.xml"), root));
    // A failed try leaves the output pointer null.
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(ThrownMessage([&] { cache->LoadDocument(ResourceLocator("xml/none.xml")); }),
              "Resource is not found or invalid \"xml/none.xml\".");
    EXPECT_EQ(ThrownMessage([&] { cache->GetNode(ResourceLocator("xml/none.xml"), "doc"); }),
              "Resource is not found or invalid \"xml/none.xml\".");
}

// Settings are looked up many times a screen: a document that does not parse
// is read once, and its error is logged once and given to every request.
TEST_F(XmlResourceCacheTest, ADocumentThatDoesNotParseIsReadOnceAndItsErrorKeptUntilTheCacheGoes) {
    data.WriteGameData("xml/broken.xml", "<doc><open></doc>");
    const ResourceLocator locator("xml/broken.xml");
    testing::CapturingLogBackend log;

    // The message starts with the parse-error prefix and names the file.
    const std::string error = ThrownMessage([&] { cache->LoadDocument(locator); });
    EXPECT_TRUE(error.starts_with("Error parsing XML.")) << error;
    EXPECT_NE(error.find("xml/broken.xml"), std::string::npos) << error;
    // The file is mended, yet all four entry points below rethrow the kept error. This includes
    // another spelling of the locator and a call with store off.
    data.WriteGameData("xml/broken.xml", "<doc>mended</doc>");
    RefCounterPtr<XmlNode> root;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ThrownMessage([&] { cache->LoadDocument(locator); }), error);
        EXPECT_EQ(ThrownMessage([&] { cache->TryLoadDocument(ResourceLocator("XML/Broken.xml"), root); }),
                  error);
        EXPECT_EQ(ThrownMessage([&] { cache->GetNode(locator, "doc"); }), error);
        EXPECT_EQ(ThrownMessage([&] { cache->LoadDocument(locator, false); }), error);
    }
    const auto entries = log.Entries();
    // Forty calls in 20 rounds, yet the error is logged exactly once.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [&](const auto& entry) { return entry.message == error; }),
              1);

    // A new cache has no kept error and reads the mended file.
    const RefCounterPtr<XmlResourceCache> fresh = MakeRef<XmlResourceCache>(repository);
    EXPECT_EQ(fresh->LoadDocument(locator)->GetText(), "mended");
}

TEST_F(XmlResourceCacheTest, AnErrorWithoutStoreIsForThatCallerAlone) {
    data.WriteGameData("xml/broken.xml", "<doc><open></doc>");
    const ResourceLocator locator("xml/broken.xml");

    // A parse failure with store off is not kept, so the next stored load parses the mended file.
    EXPECT_NE(ThrownMessage([&] { cache->LoadDocument(locator, false); }).find("Error parsing XML."),
              std::string::npos);
    data.WriteGameData("xml/broken.xml", "<doc>mended</doc>");
    EXPECT_EQ(cache->LoadDocument(locator)->GetText(), "mended");
}

TEST_F(XmlResourceCacheTest, NodePathStartsWithTheRootElementsName) {
    data.WriteGameData("xml/doc.xml", "<doc><a><b>deep</b></a><Width_PC>640</Width_PC></doc>");
    const ResourceLocator locator("xml/doc.xml");

    EXPECT_EQ(cache->GetNode(locator, "doc/a/b")->GetText(), "deep");
    // {ff} in a node path expands to the form-factor suffix, here matching Width_PC.
    EXPECT_EQ(cache->GetNode(locator, "doc/Width{ff}")->GetText(), "640");
    // An empty path gives the document node itself, while "doc" gives a node for its root element.
    EXPECT_EQ(cache->GetNode(locator, ""), cache->LoadDocument(locator));
    EXPECT_EQ(cache->GetNode(locator, "doc")->GetElement(), cache->LoadDocument(locator)->GetElement());
    // A wrong root name fails just like a missing child, and the message carries both the path and
    // the locator.
    EXPECT_EQ(ThrownMessage([&] { cache->GetNode(locator, "other/a/b"); }),
              "Cannot find XML node \"other/a/b\" in XML resource \"xml/doc.xml\".");
    EXPECT_EQ(ThrownMessage([&] { cache->GetNode(locator, "doc/a/c"); }),
              "Cannot find XML node \"doc/a/c\" in XML resource \"xml/doc.xml\".");
}

TEST_F(XmlResourceCacheTest, LanguageDocumentStaysTheOneFirstLoadedUntilTheCacheGoes) {
    data.WriteGameData("text/strings_en.xml", "<strings>english</strings>");
    data.WriteGameData("text/strings_de.xml", "<strings>german</strings>");
    // {lng} expands with the repository's language: "en" reads text/strings_en.xml.
    const ResourceLocator locator("text/strings{lng}.xml");

    repository->SetLanguage("en");
    EXPECT_EQ(cache->LoadDocument(locator)->GetText(), "english");
    repository->SetLanguage("de");
    // The document stays cached under the locator, so switching to "de" still gives English.
    EXPECT_EQ(cache->LoadDocument(locator)->GetText(), "english");
    const RefCounterPtr<XmlResourceCache> fresh = MakeRef<XmlResourceCache>(repository);
    EXPECT_EQ(fresh->LoadDocument(locator)->GetText(), "german");
}

}  // namespace
}  // namespace kol
