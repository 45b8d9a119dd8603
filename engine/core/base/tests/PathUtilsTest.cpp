/*
 * Checks the path string helpers with tables of inputs and expected outputs, reporting each
 * failing row together with its input. For file paths, slash and backslash both count as
 * separators, and output pointers passed as null are skipped. Element paths are split into
 * slash-separated components and compared component by component.
 */
#include "engine/core/base/PathUtils.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

TEST(FindLastOf, FindsTheLastMemberOfTheSet) {
    // Returns the index of the last character from the set: in "a/b\\c/d" the separators sit at 1,
    // 3 and 5, so the answer is 5. An empty set or empty text gives -1.
    EXPECT_EQ(FindLastOf("a/b\\c/d", "/\\"), 5);
    EXPECT_EQ(FindLastOf("abc", "x"), -1);
    EXPECT_EQ(FindLastOf("", "/"), -1);
    EXPECT_EQ(FindLastOf("a/b", ""), -1);
}

TEST(SplitPathAtLastSeparator, UsesWhicheverSeparatorComesLast) {
    // With no separator the whole path is the name and the folder is empty; a trailing separator
    // leaves an empty name, and a leading one leaves an empty folder.
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\Games\\data/xml\\project.xml", "project.xml", "C:\\Games\\data/xml"},
        {"data\\xml/project.xml", "project.xml", "data\\xml"},
        {"project.xml", "project.xml", ""},
        {"data/", "", "data"},
        {"/root.xml", "root.xml", ""},
    };
    for (const auto& c : cases) {
        // Seeded with "?" so that an output the call did not write shows up as a mismatch.
        std::string name = "?";
        std::string folder = "?";
        SplitPathAtLastSeparator(c.path, &name, &folder);
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
    }
    std::string folder;
    SplitPathAtLastSeparator("a/b", nullptr, &folder);
    EXPECT_EQ(folder, "a");
    // Both outputs may be null, and the call then only has to return.
    SplitPathAtLastSeparator("a/b", nullptr, nullptr);
}

TEST(SplitFileExtension, SplitsAtTheLastDot) {
    // The extension excludes the dot, and a name whose only dot comes first is all extension with
    // an empty base.
    const struct {
        const char* name;
        const char* extension;
        const char* base;
    } cases[] = {
        {"archive.tar.gz", "gz", "archive.tar"},
        {"README", "", "README"},
        {"image.", "", "image"},
        {".hidden", "hidden", ""},
    };
    for (const auto& c : cases) {
        std::string extension = "?";
        std::string base = "?";
        SplitFileExtension(c.name, &extension, &base);
        EXPECT_EQ(extension, c.extension) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
    }
    std::string base;
    SplitFileExtension("a.png", nullptr, &base);
    EXPECT_EQ(base, "a");
}

TEST(ElementPaths, HeadTailAndLastComponents) {
    // Head and tail split at the first slash; a path without one is all head and has an empty
    // tail.
    EXPECT_EQ(GetPathHead("project/Game/Tools"), "project");
    EXPECT_EQ(GetPathHead("project"), "project");
    EXPECT_EQ(GetPathTail("project/Game/Tools"), "Game/Tools");
    EXPECT_EQ(GetPathTail("project"), "");

    // Asking for more components than exist returns the whole path, and a trailing slash makes the
    // last component empty.
    const struct {
        const char* path;
        int count;
        const char* last;
    } cases[] = {
        {"a/b/c", 1, "c"},     {"a/b/c", 2, "b/c"}, {"a/b/c", 3, "a/b/c"},
        {"a/b/c", 5, "a/b/c"}, {"a/b/", 1, ""},     {"abc", 1, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathLastComponents(c.path, c.count), c.last) << c.path << " " << c.count;
    }
}

TEST(ElementPaths, EndsWithComparesWholeComponents) {
    // Only whole components match, so "ay" does not end "Play", and a name path longer than the
    // path never matches.
    const struct {
        const char* path;
        const char* namePath;
        bool ends;
    } cases[] = {
        {"Menu/Buttons/Play", "Play", true},
        {"Menu/Buttons/Play", "Buttons/Play", true},
        {"Menu/Buttons/Play", "Menu/Buttons/Play", true},
        {"Menu/Buttons/Play", "ay", false},
        {"Menu/Buttons/Play", "X/Menu/Buttons/Play", false},
        {"Play", "Menu/Play", false},
        {"Play", "Play", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathEndsWith(c.path, c.namePath), c.ends) << c.path << " / " << c.namePath;
    }
}

TEST(IsAbsolutePath, DriveLettersAndDoubleSeparators) {
    // A path is absolute when it starts with a drive letter and colon or with a double separator;
    // a single leading slash or backslash still counts as relative.
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"C:/Data/a.xml", true}, {"c:", true},         {"//srv/a.xml", true}, {"\\\\srv\\a.xml", true},
        {"/a/b", false},         {"xml/a.xml", false}, {"C", false},          {"", false},
        {"ab:c", false},         {"\\a\\b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    }
}

TEST(HasFileExtension, OnlyTheLastComponentCounts) {
    // Only the last component counts: the dot in "v1.2" belongs to a folder name and does not
    // count, while a trailing dot or a name like ".b" does.
    const struct {
        const char* path;
        bool hasExtension;
    } cases[] = {
        {"common/a.png", true}, {"common/a", false}, {"v1.2/a", false}, {"v1.2\\a", false},
        {"a.", true},           {"", false},         {"a", false},      {"a/.b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasFileExtension(c.path), c.hasExtension) << c.path;
    }
}

}  // namespace
}  // namespace kol
