/*
 * Tests FindPrivateRuntimeFolder and IsPrivateFolder. FindPrivateRuntimeFolder uses
 * XDG_RUNTIME_DIR when it names a private folder; otherwise it makes or narrows a kol-runtime
 * folder under the cache folder, or returns nothing. Each test runs with HOME and XDG_CACHE_HOME
 * pointed into a temporary root and sets XDG_RUNTIME_DIR itself.
 */
#include "host/win/PrivateFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace host::win {
namespace {

using kol::testing::ScopedEnvironment;
using kol::testing::TemporaryFolder;

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    // lstat reads a link's own mode rather than its target's. On failure the status stays zeroed,
    // so the result is 0.
    lstat(path.c_str(), &status);
    return status.st_mode & 0777;
}

class PrivateRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.Set("HOME", (root_.Path() / "home").string());
        environment_.Set("XDG_CACHE_HOME", (root_.Path() / "cache").string());
        // This is the fallback path the tests expect when no runtime folder can be used.
        fallback_ = root_.Path() / "cache" / "kol-runtime";
    }

    TemporaryFolder root_;
    ScopedEnvironment environment_;
    std::filesystem::path fallback_;
};

TEST_F(PrivateRuntimeFolder, APrivateRuntimeFolderIsUsedAsItIs) {
    // The temporary root is expected to count as private, so it comes back unchanged and no
    // fallback is made.
    environment_.Set("XDG_RUNTIME_DIR", root_.Path().string());
    EXPECT_EQ(FindPrivateRuntimeFolder(), root_.Path());
    EXPECT_FALSE(std::filesystem::exists(fallback_));
}

TEST_F(PrivateRuntimeFolder, WithoutAUsableRuntimeFolderAPrivateCacheFolderIsMade) {
    const std::filesystem::path open = root_.Path() / "open";
    std::filesystem::create_directory(open);
    chmod(open.c_str(), 0755);
    // An unset value, a relative path, a folder open to others (0755) and a missing folder all
    // fail as runtime folders. Later rounds find the fallback already made, and it must still be
    // 0700.
    const std::optional<std::string> runtimeValues[] = {std::nullopt, std::string("relative/run"),
                                                        open.string(), (root_.Path() / "missing").string()};
    for (const auto& value : runtimeValues) {
        environment_.Set("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(FindPrivateRuntimeFolder(), fallback_) << value.value_or("(unset)");
        EXPECT_EQ(ModeOf(fallback_), 0700u);
    }
}

TEST_F(PrivateRuntimeFolder, TheHomeFolderServesWhenNoCacheFolderIsSet) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment_.Set("XDG_CACHE_HOME", std::nullopt);
    // With XDG_CACHE_HOME unset, the cache folder is taken as HOME/.cache.
    EXPECT_EQ(FindPrivateRuntimeFolder(), root_.Path() / "home" / ".cache" / "kol-runtime");
}

TEST_F(PrivateRuntimeFolder, AnOpenFallbackFolderOfThisUserIsClosed) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    std::filesystem::create_directories(fallback_);
    // The user's own fallback with wide permissions is not refused; it is narrowed to 0700.
    chmod(fallback_.c_str(), 0777);
    EXPECT_EQ(FindPrivateRuntimeFolder(), fallback_);
    EXPECT_EQ(ModeOf(fallback_), 0700u);
}

TEST_F(PrivateRuntimeFolder, AFallbackThatIsALinkIsRefused) {
    environment_.Set("XDG_RUNTIME_DIR", std::nullopt);
    const std::filesystem::path elsewhere = root_.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directories(fallback_.parent_path());
    // The fallback path is a link to a real folder, and it is refused rather than followed.
    std::filesystem::create_directory_symlink(elsewhere, fallback_);
    EXPECT_EQ(FindPrivateRuntimeFolder(), std::nullopt);
}

TEST_F(PrivateRuntimeFolder, FoldersOfOtherUsersAreRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    const std::filesystem::path foreign = root_.Path() / "foreign";
    std::filesystem::create_directory(foreign);
    chmod(foreign.c_str(), 0700);
    // The folder is given to id 65534, which differs from root's id 0, so it belongs to another
    // user.
    ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(IsPrivateFolder(foreign));
    environment_.Set("XDG_RUNTIME_DIR", foreign.string());
    std::filesystem::create_directories(fallback_);
    ASSERT_EQ(chown(fallback_.c_str(), 65534, 65534), 0);
    // Both the runtime folder and the fallback belong to another user, so nothing is found.
    EXPECT_EQ(FindPrivateRuntimeFolder(), std::nullopt);
}

}  // namespace
}  // namespace host::win
