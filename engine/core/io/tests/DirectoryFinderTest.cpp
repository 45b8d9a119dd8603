/*
 * Checks what DirectoryFinderWin32 reports about real process state. The tests change environment
 * variables through a ScopedEnvironment and, for the user folders, write a user-dirs.dirs file
 * into a temporary folder that XDG_CONFIG_HOME points at. One finder answers several environments
 * in turn, so the expected values show that it reads the environment on each call. The fixture
 * destructor resets framework singletons, which undoes the ApplicationDataStorage location set by
 * the temp-folder test.
 */
#include "engine/core/io/DirectoryFinderWin32.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystem.h"

namespace kol::impl {
namespace {

namespace fs = std::filesystem;

class DirectoryFinderTest : public ::testing::Test {
protected:
    ~DirectoryFinderTest() override { ResetFrameworkSingletons(); }

    testing::TemporaryFolder folder;
    // Every environment change in these tests goes through this member.
    testing::ScopedEnvironment environment;
    DirectoryFinderWin32 finder;
};

TEST_F(DirectoryFinderTest, ApplicationIsTheRunningExecutable) {
    // The expected name and folder are those of the test executable itself, so this test depends
    // on the binary's file name and on it lying in the returned folder.
    EXPECT_EQ(finder.GetApplicationName(), "kol_core_io_tests");
    const std::string applicationFolder = finder.GetApplicationFolder();
    EXPECT_TRUE(fs::path(applicationFolder).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(applicationFolder + "/kol_core_io_tests"));
    EXPECT_EQ(finder.GetDefaultDataFolder(), applicationFolder);
}

TEST_F(DirectoryFinderTest, UserDataFolderComesFromXdgDataHomeElseTheHomeFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* folder;
    };
    // Each row gives XDG_DATA_HOME, HOME and the expected folder, with nullptr for a variable that
    // is not set. For example, with XDG_DATA_HOME unset and HOME=/home/ann the result is
    // /home/ann/.local/share, and with both unset it is empty.
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data"},
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann", "/home/ann/.local/share"},
        // A relative value is no base folder.
        {"data", "/home/ann", "/home/ann/.local/share"},
        {nullptr, nullptr, ""},
    };
    // Both getters are expected to agree in every case.
    for (const Case& c : cases) {
        // Tracing by the expected folder names the failing row in the output.
        SCOPED_TRACE(c.folder);
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(finder.GetUserAppDataFolder(), c.folder);
        EXPECT_EQ(finder.GetUserStorageFolder(), c.folder);
    }
}

TEST_F(DirectoryFinderTest, UserFoldersComeFromTheUserDirsFileElseBelowHome) {
    environment.Set("HOME", "/home/ann");
    // The temporary folder is empty at this point, so no user-dirs.dirs exists yet and all three
    // folders take their defaults below HOME.
    environment.Set("XDG_CONFIG_HOME", folder.Path().c_str());
    EXPECT_EQ(finder.GetPicturesFolder(), "/home/ann/Pictures");
    EXPECT_EQ(finder.GetDesktopFolder(), "/home/ann/Desktop");
    EXPECT_EQ(finder.GetDocumentsFolder(), "/home/ann/Documents");

    // The file has a comment line, a $HOME reference, an entry with leading spaces, a relative
    // entry and a key that only starts with XDG_PICTURES_DIR.
    testing::WriteFileText(folder.File("user-dirs.dirs"),
                           "# written by xdg-user-dirs-update\n"
                           "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                           "  XDG_PICTURES_DIR=\"/media/pictures\"\n"
                           "XDG_DOCUMENTS_DIR=\"relative/documents\"\n"
                           "XDG_PICTURES_DIR_OLD=\"/old\"\n");
    EXPECT_EQ(finder.GetDesktopFolder(), "/home/ann/Schreibtisch");
    EXPECT_EQ(finder.GetPicturesFolder(), "/media/pictures");
    // The relative entry is dropped and the default below HOME is used instead.
    EXPECT_EQ(finder.GetDocumentsFolder(), "/home/ann/Documents");

    // Without HOME the result is empty even though the file still holds an absolute pictures
    // entry.
    environment.Set("HOME", nullptr);
    EXPECT_EQ(finder.GetPicturesFolder(), "");
}

TEST_F(DirectoryFinderTest, TempFolderLiesInTheStorageAndIsCreated) {
    // The temp folder is the storage location plus Temp, and the getter creates it.
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
    EXPECT_EQ(finder.GetTempFolder(), folder.File("storage/Temp"));
    EXPECT_TRUE(fs::is_directory(folder.File("storage/Temp")));

    // A folder that cannot be made is still named.
    testing::WriteFileText(folder.File("blocked"), "");
    // Because blocked is a regular file, Temp cannot be created below it, yet the getter still
    // returns the path instead of throwing.
    ApplicationDataStorage::GetInstance()->SetLocation(folder.File("blocked"));
    EXPECT_EQ(finder.GetTempFolder(), folder.File("blocked/Temp"));
}

}  // namespace
}  // namespace kol::impl
