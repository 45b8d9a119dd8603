/*
 * Helpers for the integration tests that run the built game. The installation constructor switches
 * the renderer in the copied data. A parser splits the log's text into timed entries. StartToMenu
 * brings an already started game from its intro to its menu, filling the caller's window and using
 * the installation's log to tell when each step is reached.
 */
#include "tests/integration/GameProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/core/base/StringUtils.h"

namespace Ombrion::testing {

GameInstallation::GameInstallation(Renderer renderer) : ProgramInstallation(OMBRION_PROGRAM) {
    // OpenGL under Xvfb runs on Mesa's software rasteriser, which the game leaves alone unless allowed.
    ReplaceInDataFile("GameData/xml/framework.xml", "<UseGL>true</UseGL>",
                      renderer == Renderer::Software
                          ? "<UseGL>false</UseGL>"
                          : "<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>");
}

std::vector<LogEntry> ParseLogEntries(const std::string& log) {
    std::vector<LogEntry> entries;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // "12/15/26 14:28:21 0.186515 (Info) Active player: Default"
        std::istringstream fields(line);
        std::string date;
        std::string clock;
        std::string seconds;
        std::string severity;
        float time = 0.0f;
        // A dated line has '/' at indexes 2 and 5, as in "12/15/26". Any other line is a
        // continuation.
        const bool dated = line.size() > 8 && line[2] == '/' && line[5] == '/';
        // All four fields must read and the third must parse as a float. For example, the sample
        // line gives time 0.186515 and message "Active player: Default".
        if (dated && fields >> date >> clock >> seconds >> severity && kol::StringToFloat(seconds, time)) {
            std::string message;
            std::getline(fields >> std::ws, message);
            entries.push_back({time, message});
        } else if (!entries.empty()) {
            entries.back().message += "\n" + line;
        }
    }
    return entries;
}

void StartToMenu(const GameInstallation& installation, const ProgramProcess& game, GameWindow& window) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(game.IsRunning());
    WaitFor("The log's line \"Showing the intro.\"", GetStepTimeout(),
            [&] { return installation.LogHas("Showing the intro."); });
    // Assigned only after the intro's log line appears. IsFound then reports whether the game's
    // window was found.
    window = GameWindow();
    ASSERT_TRUE(window.IsFound()) << "The game's window did not show within " << GetStepTimeout().count()
                                  << " s";
    window.ParkPointer();
    WaitFor("The menu after Escape, the log's line \"Showing the menu.\"", GetStepTimeout(), [&] {
        if (installation.LogHas("Showing the menu.")) {
            return true;
        }
        // Pressed again until the menu shows; the pause lets the game answer
        // one press before the next.
        window.PressKey("Escape");
        std::this_thread::sleep_for(500ms);
        return false;
    });
}

std::string GetReferencePath(const std::string& name) {
    // The directory comes from the build through the KOL_TEST_DATA_DIR macro; the name is appended
    // after a slash.
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
