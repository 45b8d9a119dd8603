/*
 * Tests for ResourceLocator: which path strings are accepted, the lower-case key that drives
 * equality and map order, the split into package and record names, and how ApplyGraphicsSet
 * inserts a graphics set folder and expands brace wildcards. Whether a path is accepted depends on
 * its origin. Origin::Program accepts absolute forms such as a drive letter or a leading double
 * slash. The one-argument constructor rejects them, together with anything that climbs out through
 * "..". Each rejection is checked by its exact exception text, built by BadFormat, so a change to
 * that wording breaks these tests.
 */
#include "engine/core/resources/ResourceLocator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceWildcardInfo.h"

namespace kol {
namespace {

using testing::ThrownMessage;
using Origin = ResourceLocator::Origin;

// Builds the exact text the constructor throws for a rejected path, so tests compare messages
// instead of only noting that something was thrown.
std::string BadFormat(const std::string& path) {
    return "Specified resource locator string has bad format \"" + path + "\".";
}

// Each path is checked by both IsValidForm and the constructor, so the two must agree. A relative
// path needs at least two components (a package and a record). No component may be empty, start or
// end with a blank, or be "." or "..". Backslashes are not separators. Names such as "..." and
// ".hidden" are ordinary components.
TEST(ResourceLocator, FormRules) {
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"xml/project.xml", true},
        {"gfx/common/panel.png", true},
        {"a/b c/d", true},
        {"a/.hidden/b", true},
        {"a/.../b", true},
        {"C:/Data/a.xml", true},
        {"//srv/a.xml", true},
        {"C:/../a", true},  // an absolute path is not split further
        {"", false},
        {"project.xml", false},
        {"gfx", false},
        {"/a/b", false},
        {"a/b/", false},
        {"a//b", false},
        {"a/ b", false},
        {"a /b", false},
        {"a/b ", false},
        {"a\\b", false},
        {"\\\\srv\\a.xml", false},
        {"C:\\a.xml", false},
        {"a/./b", false},
        {"a/../b", false},
        {"../a", false},
        {"a/..", false},
        {"./a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceLocator::IsValidForm(c.path), c.valid) << c.path;
        // ThrownMessage returns "(nothing thrown)" when the lambda finishes normally. The
        // temporary locator exists only to run the constructor's check.
        const std::string message = ThrownMessage([&] { ResourceLocator(c.path, Origin::Program); });
        EXPECT_EQ(message, c.valid ? "(nothing thrown)" : BadFormat(c.path)) << c.path;
    }
}

// These forms are rejected when the name comes from data, including "C:/Data/a.xml" and
// "//srv/a.xml", which FormRules accepts with Origin::Program, and "a/../../b", which would end
// above the data root.
TEST(ResourceLocator, NamesFromDataStayInsideTheDataRoot) {
    for (const char* path : {"C:/Data/a.xml", "//srv/a.xml", "c:x/a", "a/../../b", "../x/a"}) {
        EXPECT_EQ(ThrownMessage([&] { ResourceLocator{path}; }), BadFormat(path)) << path;
    }
}

// The key lowercases non-ASCII letters as well ("Über" becomes "über"). GetPath keeps the original
// spelling, and equality compares keys only.
TEST(ResourceLocator, KeyIsTheLowerCasePath) {
    const ResourceLocator plain("xml/project.xml");
    const ResourceLocator shouted("XML/Project.XML");
    EXPECT_EQ(plain.GetKey(), "xml/project.xml");
    EXPECT_EQ(shouted.GetKey(), "xml/project.xml");
    EXPECT_EQ(shouted.GetPath(), "XML/Project.XML");
    EXPECT_EQ(plain, shouted);
    EXPECT_EQ(ResourceLocator("gfx/Über/Ärger.png").GetKey(), "gfx/über/ärger.png");
}

// The map orders locators by comparing their keys byte by byte, not by the spelling passed in.
TEST(ResourceLocator, OrderIsByteWiseOnTheKeys) {
    const std::vector<std::string> paths = {"xml/b.xml", "XML/A.xml", "xml/a.xml.bak",
                                            "gfx/ü.png", "gfx/z.png", "xml/a.xml"};
    std::map<ResourceLocator, std::string> byLocator;
    for (const std::string& path : paths) {
        // emplace keeps the first entry for an equal key. "XML/A.xml" comes before "xml/a.xml" in
        // the list, so its value stays and the later path is dropped, which the final lookup
        // checks.
        byLocator.emplace(ResourceLocator(path), path);
    }
    std::vector<std::string> keys;
    for (const auto& [locator, path] : byLocator) {
        keys.push_back(locator.GetKey());
    }
    // "ü" has bytes above 0x7F and sorts after "z"; a key sorts before its extensions;
    // "XML/A.xml" and "xml/a.xml" are one resource.
    EXPECT_EQ(keys, (std::vector<std::string>{"gfx/z.png", "gfx/ü.png", "xml/a.xml", "xml/a.xml.bak",
                                              "xml/b.xml"}));
    EXPECT_EQ(byLocator.at(ResourceLocator("xml/A.XML")), "XML/A.xml");
}

// A relative path splits at its first slash, keeping the original letter case. An absolute path
// has an empty package name, and its whole path is the record name.
TEST(ResourceLocator, PackageAndRecordParts) {
    const struct {
        const char* path;
        Origin origin;
        bool absolute;
        const char* package;
        const char* record;
    } cases[] = {
        {"gfx/common/panel.png", Origin::Data, false, "gfx", "common/panel.png"},
        {"Xml/a.xml", Origin::Data, false, "Xml", "a.xml"},
        {"C:/Data/a.xml", Origin::Program, true, "", "C:/Data/a.xml"},
        {"//srv/a.xml", Origin::Program, true, "", "//srv/a.xml"},
        {"gfx/common/panel.png", Origin::Program, false, "gfx", "common/panel.png"},
    };
    for (const auto& c : cases) {
        const ResourceLocator locator(c.path, c.origin);
        EXPECT_EQ(locator.IsAbsolute(), c.absolute) << c.path;
        EXPECT_EQ(locator.GetPackageName(), c.package) << c.path;
        EXPECT_EQ(locator.GetRecordName(), c.record) << c.path;
    }
}

// The set's source folder goes after the first component only for the packages "gfx" and
// "gfx_packed", and that match is case-sensitive ("Gfx" stays unchanged). "xgfx" becomes "gfx"
// with no set folder added, and other packages are untouched. For example, "gfx/common/panel.png"
// with source "hd" becomes "gfx/hd/common/panel.png".
TEST(ResourceLocator, GraphicsSetRewriting) {
    GraphicsSet hd;
    hd.source = "hd";
    const GraphicsSet empty;
    // The language "de" makes "{lng}" expand to "_de". With an empty language the wildcard
    // disappears, and unknown wildcards stay as written.
    const ResourceWildcardInfo wildcards("de", 0, 0);
    const ResourceWildcardInfo noLanguage("", 0, 0);
    const struct {
        const char* path;
        const GraphicsSet& set;
        const WildcardInfo& wildcards;
        const char* opened;
    } cases[] = {
        {"gfx/a.png", hd, wildcards, "gfx/hd/a.png"},
        {"gfx/common/panel.png", hd, wildcards, "gfx/hd/common/panel.png"},
        {"gfx_packed/x.png", hd, wildcards, "gfx_packed/hd/x.png"},
        {"xgfx/a.png", hd, wildcards, "gfx/a.png"},
        {"xgfx/common/fonts/a.ttf", hd, wildcards, "gfx/common/fonts/a.ttf"},
        {"sfx/a.ogg", hd, wildcards, "sfx/a.ogg"},
        {"Gfx/a.png", hd, wildcards, "Gfx/a.png"},
        {"xml/text{lng}.xml", hd, wildcards, "xml/text_de.xml"},
        {"xml/text{lng}.xml", hd, noLanguage, "xml/text.xml"},
        {"gfx/{os}/a{ff}.png", hd, wildcards, "gfx/hd/_Windows/a_PC.png"},
        {"xml/a{unknown}.xml", hd, wildcards, "xml/a{unknown}.xml"},
        // The empty set has no folder to insert.
        {"gfx/a.png", empty, wildcards, "gfx/a.png"},
    };
    for (const auto& c : cases) {
        const ResourceLocator opened =
            ResourceLocator::ApplyGraphicsSet(ResourceLocator(c.path), c.set, c.wildcards);
        EXPECT_EQ(opened.GetPath(), c.opened) << c.path;
        // The rewritten locator's key matches a locator freshly built from the expected path, so
        // rewriting recomputes the key instead of carrying the old one.
        EXPECT_EQ(opened.GetKey(), ResourceLocator(c.opened).GetKey()) << c.path;
    }
}

// The rewritten path is checked again under the locator's original origin, and a failure throws
// BadFormat with the rewritten text, not the input.
TEST(ResourceLocator, RewritingIntoABadFormThrows) {
    GraphicsSet set;
    set.source = "hd";
    const ResourceWildcardInfo noLanguage("", 0, 0);
    // An empty language leaves an empty component behind.
    EXPECT_EQ(ThrownMessage([&] {
                  ResourceLocator::ApplyGraphicsSet(ResourceLocator("xml/{lng}/a.xml"), set, noLanguage);
              }),
              BadFormat("xml//a.xml"));
    // A name from data does not become absolute through its wildcards.
    EXPECT_EQ(ThrownMessage([&] {
                  ResourceLocator::ApplyGraphicsSet(ResourceLocator("{lng}C:/a.xml"), set, noLanguage);
              }),
              BadFormat("C:/a.xml"));
    // A program-origin absolute path still has its wildcards expanded and stays absolute.
    const ResourceLocator absolute = ResourceLocator::ApplyGraphicsSet(
        ResourceLocator("C:/gfx/{lng}a.png", Origin::Program), set, noLanguage);
    EXPECT_EQ(absolute.GetPath(), "C:/gfx/a.png");
    EXPECT_TRUE(absolute.IsAbsolute());
}

}  // namespace
}  // namespace kol
