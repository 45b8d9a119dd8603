#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "tests/fixture/GameProgramTest.h"

// The game's window taken away by the X server while the menu shows, as a
// window manager's "kill" or xkill does it: the loss is a close request, and
// the game ends as when its close button is pressed.
namespace Ombrion::testing {
namespace {

namespace fs = std::filesystem;

// While it lives, this process's standard error goes into the file; a child
// started meanwhile keeps writing there.
class StandardErrorToFile {
public:
    explicit StandardErrorToFile(const std::string& path) : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StandardErrorToFile() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StandardErrorToFile(const StandardErrorToFile&) = delete;
    StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;

private:
    int saved_;
};

// When the file was last written; the earliest time there is while it does not exist.
fs::file_time_type LastWriteTime(const std::string& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    return error ? fs::file_time_type::min() : time;
}

// The first window xdotool finds; empty for none.
std::string FindWindowId(const std::vector<std::string>& search) {
    std::vector<std::string> arguments{"timeout", "20", "xdotool", "search"};
    arguments.insert(arguments.end(), search.begin(), search.end());
    std::string found;
    kol::testing::RunProgram(arguments, &found);
    return found.substr(0, found.find('\n'));
}

std::string FindGameWindowId() {
    return FindWindowId({"--name", "^Ombrion$"});
}

// The screen's root window: the focus put there leaves every window.
std::string FindRootWindowId() {
    return FindWindowId({"--maxdepth", "0", ""});
}

class WindowLoss : public GameProgramTest {
protected:
    std::string GetSettingsFile() const {
        return installation_.GetUserFolder() + "/UserData/00000000-0000-0000-0000-000000000000/framework.dat";
    }

    kol::testing::TemporaryFolder folder_;
};

TEST_F(WindowLoss, TheGameSavesAndEndsInOrderWhenTheXServerTakesItsWindowAway) {
    if (!serverReady_) {
        return;
    }
    struct Case {
        const char* name;
        // What xdotool does to the window.
        const char* command;
        // Whether the focus has left the window first: the game then waits
        // for a message each frame, and the loss comes during that wait.
        bool inactive;
    };
    const Case cases[] = {
        // XDestroyWindow from another client.
        {"destroyed", "windowclose", false},
        {"destroyed while inactive", "windowclose", true},
        // XKillClient: the server closes the game's connection.
        {"connection killed", "windowkill", false},
        {"connection killed while inactive", "windowkill", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errorFile = (folder_.Path() / (std::string(c.name) + ".stderr")).string();
        std::optional<ProgramProcess> game;
        {
            const StandardErrorToFile redirection(errorFile);
            game.emplace(installation_.GetProgramPath());
        }
        GameWindow window;
        ASSERT_NO_FATAL_FAILURE(testing::StartToMenu(installation_, *game, window));
        if (c.inactive) {
            ASSERT_EQ(
                kol::testing::RunProgram({"timeout", "20", "xdotool", "windowfocus", FindRootWindowId()}), 0);
            WaitFor("The log's line of an inactive window", GetStepTimeout(),
                    [&] { return installation_.LogHas("Window activity changed: 0"); });
        }
        const fs::file_time_type beforeLoss = LastWriteTime(GetSettingsFile());

        ASSERT_EQ(kol::testing::RunProgram({"timeout", "20", "xdotool", c.command, FindGameWindowId()}), 0);
        EXPECT_EQ(game->WaitForExit(GetStepTimeout()), 0);
        EXPECT_FALSE(fs::exists(installation_.GetGuardFile()));
        EXPECT_TRUE(installation_.LogHas("Window want to close."));
        EXPECT_TRUE(installation_.LogHas("Game safe run finished."));
        EXPECT_GT(LastWriteTime(GetSettingsFile()), beforeLoss);
        // Neither Xlib's report of the error nor OpenAL's of a device left open.
        const std::string errors = kol::testing::ReadFileText(errorFile);
        for (const char* text : {"X Error", "X connection", "XIO", "not closed"}) {
            EXPECT_EQ(errors.find(text), std::string::npos) << errors;
        }
    }
}

// The X server itself ends under the game, as when the session's display
// closes: the game saves and ends as when its window is closed, successfully.
TEST_F(WindowLoss, TheGameSavesAndEndsInOrderWhenTheXServerGoesAway) {
    if (!serverReady_) {
        return;
    }
    StartToMenu();
    const fs::file_time_type beforeLoss = LastWriteTime(GetSettingsFile());

    server_.Stop();
    EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0);
    EXPECT_FALSE(fs::exists(installation_.GetGuardFile()));
    EXPECT_TRUE(installation_.LogHas("The connection to the X server is lost."));
    EXPECT_TRUE(installation_.LogHas("Game safe run finished."));
    EXPECT_GT(LastWriteTime(GetSettingsFile()), beforeLoss);
}

}  // namespace
}  // namespace Ombrion::testing
