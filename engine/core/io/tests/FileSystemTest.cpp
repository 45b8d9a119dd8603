/*
 * Tests the FileSystem singleton against real files in a temporary folder. It covers path queries,
 * input and output streams, deleting, creating and removing directories, enumeration, moving,
 * copying and SaveFile. Fixture helpers build paths inside the folder, write text files and list a
 * folder's names sorted, so outcomes are checked independently of FileSystem. Failures are
 * compared as full messages: the operation, the quoted path or paths, then the text from
 * impl::GetOsErrorText. impl::MoveWithoutReplacing is run through the same move tests as
 * FileSystem::Move, via a helper that throws a message of the same form.
 */
#include "engine/core/io/FileSystemWin32.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/OsErrorText.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"

namespace kol {
namespace {

using ::testing::HasSubstr;
using testing::ReadFileText;
using ::testing::StartsWith;
using testing::ThrownMessage;
using testing::WriteFileText;

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
protected:
    // The files member below is taken from the singleton when the fixture is built, so the reset
    // here follows every test that used it.
    ~FileSystemTest() override { ResetFrameworkSingletons(); }

    std::string Path(const std::string& name) const { return folder.File(name); }

    void Write(const std::string& name, const std::string& content) const {
        WriteFileText(Path(name), content);
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names(const std::string& name) const {
        // Sorting makes the comparison independent of the order the directory iterator yields.
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Path(name))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::TemporaryFolder folder;
    FileSystem& files = *FileSystem::GetInstance();
};

TEST(OsErrorText, IsTheSystemsSentenceOrTheNumberInHexadecimal) {
    // The listed error numbers give the system sentence with a final period. The last case expects
    // the number in hexadecimal after " OS Error: ".
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "No such file or directory."},
        {EEXIST, "File exists."},
        {0x7abc, " OS Error: 0x7abc"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(impl::GetOsErrorText(error), text) << error;
    }
}

TEST_F(FileSystemTest, TellsWhatAPathIs) {
    Write("a.txt", "a");
    fs::create_directory(Path("Sub"));
    Write(".hidden", "h");
    fs::create_directory(Path(".config"));
    // Because link is a directory symlink and is expected to report a directory, the queries
    // follow links.
    fs::create_directory_symlink(Path("Sub"), Path("link"));
    struct Case {
        std::string path;
        bool isDirectory;
        bool isHidden;
    };
    // The variants cover a trailing slash, a backslash separator and "..". A leading dot marks a
    // name as hidden for both files and folders, but "Sub/.." is not hidden.
    const Case cases[] = {
        {Path("a.txt"), false, false},  {Path("Sub"), true, false},
        {Path("Sub/"), true, false},    {folder.Path().string() + "\\Sub", true, false},
        {Path(".hidden"), false, true}, {Path(".config"), true, true},
        {Path("link"), true, false},    {Path("Sub/.."), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(files.Exists(c.path));
        EXPECT_EQ(files.IsDirectory(c.path), c.isDirectory);
        EXPECT_EQ(files.IsHidden(c.path), c.isHidden);
    }
}

TEST_F(FileSystemTest, MissingPathDoesNotExistAndHasNoAttributes) {
    Write("a.txt", "a");
    // A path can be missing because no entry exists, or because it runs through a regular file.
    const std::pair<std::string, const char*> cases[] = {
        {Path("missing"), "No such file or directory."},
        {Path("a.txt/below"), "Not a directory."},
    };
    for (const auto& [path, text] : cases) {
        const std::string missing = path;
        EXPECT_FALSE(files.Exists(missing));
        // Exists answers false for these paths, whereas the attribute queries throw this message.
        const std::string message = "Error getting file or directory attributes \"" + missing + "\"." + text;
        EXPECT_EQ(ThrownMessage([&] { files.IsDirectory(missing); }), message);
        EXPECT_EQ(ThrownMessage([&] { files.IsHidden(missing); }), message);
    }
}

TEST_F(FileSystemTest, FindExtensionTakesTheFirstWantedEntryInSortedOrderIgnoringCase) {
    Write("b.xml", "");
    Write("B.png", "");
    Write("ab.txt", "");
    Write("level.txt.bak", "");
    fs::create_directory(Path("level"));
    fs::create_directory(Path("pack.d"));
    Write("pack.zip", "");
    struct Case {
        const char* base;
        bool wantFiles;
        bool wantFolders;
        const char* extension;
    };
    // Matches are compared case-insensitively and the first in sorted order wins. For example, "b"
    // with files only gives png because B.png sorts before b.xml. ab.txt does not match base "a".
    // With both kinds wanted, "pack" gives d because pack.d sorts before pack.zip. A missing
    // folder in the base gives an empty result rather than an error.
    const Case cases[] = {
        {"b", true, false, "png"},  {"B", true, true, "png"},     {"b", false, false, ""},
        {"b", false, true, ""},     {"a", true, true, ""},        {"level", true, false, "bak"},
        {"level", false, true, ""}, {"pack", true, false, "zip"}, {"pack", false, true, "d"},
        {"pack", true, true, "d"},  {"missing", true, true, ""},  {"nofolder/b", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(files.FindExtension(Path(c.base), c.wantFiles, c.wantFolders), c.extension);
    }
}

TEST_F(FileSystemTest, OutputStreamTruncatesOrAppends) {
    const std::string path = Path("save.dat");
    const auto write = [&](bool truncate, const std::string& text) {
        RefCounterPtr<OutputRandomAccessStream> stream = files.OpenOutputStream(path, truncate);
        stream->Write(text.data(), static_cast<uint32_t>(text.size()));
    };
    // Passing true truncates and false appends: "abc" then "de" gives "abcde", and a further
    // truncating write of "x" leaves only "x".
    write(true, "abc");
    write(false, "de");
    EXPECT_EQ(ReadFileText(path), "abcde");
    write(true, "x");
    EXPECT_EQ(ReadFileText(path), "x");

    RefCounterPtr<InputStream> input = files.OpenInputStream(path);
    char byte = 0;
    EXPECT_EQ(input->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'x');
    // A missing file makes OpenInputStream itself throw.
    EXPECT_EQ(ThrownMessage([&] { files.OpenInputStream(Path("missing")); }),
              "Error opening stream \"" + Path("missing") + "\". No such file or directory.");
}

TEST_F(FileSystemTest, DeleteFileRemovesAFileAndIgnoresAMissingOne) {
    Write("a.txt", "a");
    files.DeleteFile(Path("a.txt"));
    EXPECT_FALSE(fs::exists(Path("a.txt")));
    // Deleting the now-missing file, and a path that runs through a regular file, both return
    // without throwing.
    files.DeleteFile(Path("a.txt"));
    Write("file", "f");
    files.DeleteFile(Path("file/below"));

    fs::create_directory(Path("Sub"));
    // DeleteFile refuses a directory by throwing rather than removing it.
    EXPECT_EQ(ThrownMessage([&] { files.DeleteFile(Path("Sub")); }),
              "Error removing file \"" + Path("Sub") + "\".Is a directory.");
}

TEST_F(FileSystemTest, CreateDirectoriesMakesEveryMissingLevelOfAnAbsolutePath) {
    // The path mixes both separators and ends in a slash, and all three levels are created.
    const std::string deep = Path("one/two\\three/");
    files.CreateDirectories(deep);
    EXPECT_TRUE(fs::is_directory(Path("one/two/three")));
    // Running it again on the existing tree is no error and adds no entries.
    files.CreateDirectories(deep);
    EXPECT_EQ(Names("one/two"), std::vector<std::string>{"three"});

    const std::string blocked = Path("one/four/file/five");
    fs::create_directory(Path("one/four"));
    Write("one/four/file", "f");
    // A regular file partway along stops creation, and the message names the full requested path.
    EXPECT_EQ(ThrownMessage([&] { files.CreateDirectories(blocked); }),
              "Error creating directory \"" + Path("one/four/file/five") + "\".Not a directory.");
}

TEST_F(FileSystemTest, RemoveDirectoryRemovesATreeAndIgnoresAMissingFolder) {
    fs::create_directories(Path("tree/a/b"));
    Write("tree/top.txt", "t");
    Write("tree/a/.hidden", "h");
    Write("tree/a/b/deep.txt", "d");
    // The dangling link must be removable even though its target does not exist.
    fs::create_symlink(Path("nowhere"), Path("tree/a/dangling"));
    files.RemoveDirectory(Path("tree"));
    EXPECT_FALSE(fs::exists(Path("tree")));
    // Removing a folder that is already gone returns quietly.
    files.RemoveDirectory(Path("tree"));

    Write("file", "f");
    // A regular file passed to RemoveDirectory makes the enumeration step throw.
    EXPECT_EQ(ThrownMessage([&] { files.RemoveDirectory(Path("file")); }),
              "Error enumerating directory \"" + Path("file") + "\".Not a directory.");
}

TEST_F(FileSystemTest, RemoveDirectoryNeverFollowsALink) {
    fs::create_directories(Path("outside/keep"));
    Write("outside/keep/precious.txt", "p");
    fs::create_directory(Path("tree"));
    fs::create_directory_symlink(Path("outside"), Path("tree/link"));
    fs::create_directory_symlink(Path("outside"), Path("toplink"));

    // The link inside the tree and the top-level link are removed as links, so precious.txt in
    // outside is still there afterwards.
    files.RemoveDirectory(Path("tree"));
    files.RemoveDirectory(Path("toplink"));
    EXPECT_FALSE(fs::exists(Path("tree")));
    EXPECT_FALSE(fs::is_symlink(Path("toplink")));
    EXPECT_EQ(ReadFileText(Path("outside/keep/precious.txt")), "p");
}

TEST_F(FileSystemTest, EnumeratorListsEntriesSortedIgnoringCase) {
    fs::create_directory(Path("list"));
    Write("list/b.txt", "");
    Write("list/a.TXT", "");
    Write("list/A.txt", "");
    Write("list/.hidden", "");
    fs::create_directory(Path("list/Sub"));
    struct Expected {
        const char* name;
        bool isDirectory;
        bool isHidden;
    };
    // Order ignores case: ".hidden" comes first and "Sub" comes after "b.txt". The two names that
    // differ only in case come in the order A.txt, then a.TXT.
    const Expected expected[] = {
        {".hidden", false, true}, {"A.txt", false, false}, {"a.TXT", false, false},
        {"b.txt", false, false},  {"Sub", true, false},
    };
    RefCounterPtr<DirectoryEnumerator> entries = files.OpenDirectoryEnumerator(Path("list"));
    RefCounterPtr<DirectoryEntry> entry;
    for (const Expected& e : expected) {
        ASSERT_TRUE(entries->Next(entry)) << e.name;
        EXPECT_EQ(entry->GetName(), e.name);
        // GetPath joins the folder and the name with a forward slash.
        EXPECT_EQ(entry->GetPath(), Path("list") + "/" + e.name);
        EXPECT_EQ(entry->IsDirectory(), e.isDirectory) << e.name;
        EXPECT_EQ(entry->IsHidden(), e.isHidden) << e.name;
    }
    // Once the last entry has been returned, Next gives false.
    EXPECT_FALSE(entries->Next(entry));
}

TEST_F(FileSystemTest, EnumeratorOfAnEmptyFolderIsEmptyAndOfAMissingOneThrows) {
    fs::create_directory(Path("empty"));
    RefCounterPtr<DirectoryEntry> entry;
    // For an empty folder the first Next already returns false, while a missing folder makes
    // OpenDirectoryEnumerator itself throw.
    EXPECT_FALSE(files.OpenDirectoryEnumerator(Path("empty"))->Next(entry));
    EXPECT_EQ(ThrownMessage([&] { files.OpenDirectoryEnumerator(Path("missing")); }),
              "Error enumerating directory \"" + Path("missing") + "\".No such file or directory.");
}

// Both ways of moving: the file system's own, and the one for file systems that
// cannot rename without replacing.
void MoveByFileSystem(const std::string& from, const std::string& to) {
    FileSystem::GetInstance()->Move(from, to);
}

void MoveByLinking(const std::string& from, const std::string& to) {
    // MoveWithoutReplacing returns an error number, 0 on success. The helper turns it into the
    // message Move uses, so one loop can check both functions.
    const int error = impl::MoveWithoutReplacing(from, to);
    if (error != 0) {
        ThrowException("Error moving file or directory from \"" + from + "\" to \"" + to + "\"." +
                       impl::GetOsErrorText(error));
    }
}

TEST_F(FileSystemTest, MoveNeverReplacesAnExistingTarget) {
    for (const auto move : {&MoveByFileSystem, &MoveByLinking}) {
        // Each pass rebuilds m from scratch, so both move functions start from the same tree.
        fs::remove_all(Path("m"));
        fs::create_directories(Path("m/folder"));
        Write("m/folder/inside.txt", "i");
        Write("m/file.txt", "f");
        move(Path("m/file.txt"), Path("m/moved.txt"));
        move(Path("m/folder"), Path("m/movedFolder"));
        EXPECT_EQ(Names("m"), (std::vector<std::string>{"moved.txt", "movedFolder"}));
        EXPECT_EQ(ReadFileText(Path("m/movedFolder/inside.txt")), "i");

        Write("m/other.txt", "o");
        fs::create_directory(Path("m/emptyFolder"));
        // Each refused case targets an existing entry: a file onto a file, a folder onto an empty
        // folder, and a file onto a folder. All must fail with File exists and leave both sides as
        // they were, which the checks after the loop confirm.
        const std::pair<std::string, std::string> refused[] = {
            {Path("m/other.txt"), Path("m/moved.txt")},
            {Path("m/movedFolder"), Path("m/emptyFolder")},
            {Path("m/other.txt"), Path("m/emptyFolder")},
        };
        for (const auto& paths : refused) {
            const std::string& from = paths.first;
            const std::string& to = paths.second;
            EXPECT_EQ(ThrownMessage([&] { move(from, to); }),
                      "Error moving file or directory from \"" + from + "\" to \"" + to + "\".File exists.");
        }
        EXPECT_EQ(ReadFileText(Path("m/moved.txt")), "f");
        EXPECT_EQ(ReadFileText(Path("m/other.txt")), "o");
        EXPECT_TRUE(fs::is_empty(Path("m/emptyFolder")));
        EXPECT_EQ(ReadFileText(Path("m/movedFolder/inside.txt")), "i");
    }
}

TEST_F(FileSystemTest, CopyReplacesAnExistingTargetOnlyWhenAsked) {
    Write("a.txt", "new");
    Write("b.txt", "old");
    // Copying to a new name succeeds. Copying onto an existing file throws unless the last
    // argument is true, in which case the file is overwritten.
    files.Copy(Path("a.txt"), Path("c.txt"), false);
    EXPECT_EQ(ReadFileText(Path("c.txt")), "new");
    EXPECT_EQ(ThrownMessage([&] { files.Copy(Path("a.txt"), Path("b.txt"), false); }),
              "Error copying file from \"" + Path("a.txt") + "\" to \"" + Path("b.txt") + "\".File exists.");
    EXPECT_EQ(ReadFileText(Path("b.txt")), "old");
    files.Copy(Path("a.txt"), Path("b.txt"), true);
    EXPECT_EQ(ReadFileText(Path("b.txt")), "new");
}

void WriteText(OutputStream& stream, const std::string& text) {
    stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}

TEST_F(FileSystemTest, SaveFileWritesANewFileOrReplacesTheOldOne) {
    const std::string path = Path("player.dat");
    // SaveFile passes the callback an output stream. The second save replaces the file instead of
    // appending to it, and Names shows that no other file is left in the folder.
    files.SaveFile(path, [](OutputStream& stream) { WriteText(stream, "first"); });
    EXPECT_EQ(ReadFileText(path), "first");
    files.SaveFile(path, [](OutputStream& stream) { WriteText(stream, "second"); });
    EXPECT_EQ(ReadFileText(path), "second");
    EXPECT_EQ(Names(""), std::vector<std::string>{"player.dat"});
}

TEST_F(FileSystemTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = Path("player.dat");
    Write("player.dat", "good");
    // An exception raised by ThrowException in the callback is wrapped in an "Error saving file"
    // message. A std::runtime_error still reaches the caller as std::runtime_error. In both cases
    // the old content stays and no extra file is left behind.
    const std::string message = ThrownMessage([&] {
        files.SaveFile(path, [](OutputStream& stream) {
            WriteText(stream, "half");
            ThrowException("Disk full.");
        });
    });
    EXPECT_EQ(message, "Error saving file \"" + path + "\". Disk full.");
    EXPECT_THROW(files.SaveFile(path,
                                [](OutputStream& stream) {
                                    WriteText(stream, "half");
                                    throw std::runtime_error("out of memory");
                                }),
                 std::runtime_error);
    EXPECT_EQ(ReadFileText(path), "good");
    EXPECT_EQ(Names(""), std::vector<std::string>{"player.dat"});
}

TEST_F(FileSystemTest, SaveFailsWhereTheFileCannotBe) {
    const std::string inMissingFolder = Path("missing/player.dat");
    // For a path in a missing folder, the error from opening the stream is nested inside the save
    // message.
    EXPECT_THAT(ThrownMessage([&] { files.SaveFile(inMissingFolder, [](OutputStream&) {}); }),
                AllOf(StartsWith("Error saving file \"" + inMissingFolder + "\". Error opening stream"),
                      HasSubstr("No such file or directory.")));

    fs::create_directories(Path("taken/inside"));
    // A directory at the target path is refused with "Is a directory.", and the directory is still
    // the only entry in the folder afterwards.
    EXPECT_EQ(
        ThrownMessage([&] { files.SaveFile(Path("taken"), [](OutputStream& s) { WriteText(s, "x"); }); }),
        "Error saving file \"" + Path("taken") + "\". Is a directory.");
    EXPECT_EQ(Names(""), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace kol
