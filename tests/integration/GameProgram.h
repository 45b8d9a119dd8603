#pragma once

#include <string>
#include <vector>

#include "game/shell/testing/ProgramInstallation.h"
#include "game/shell/testing/ProgramProcess.h"
#include "game/shell/testing/ProgramWindow.h"
#include "game/shell/testing/Waits.h"

namespace Ombrion::testing {

// The renderer a copy of the game draws with.
enum class Renderer {
    Software,
    // OpenGL, allowed to run on Mesa's software rasteriser, as it does under Xvfb.
    OpenGL,
};

// A copy of the built game in a folder of the test, with the renderer
// switched in the engine's settings, and a fresh home folder.
class GameInstallation : public ProgramInstallation {
public:
    explicit GameInstallation(Renderer renderer);

    std::string GetGuardFile() const { return GetUserFolder() + "/ProgramData/RunGuard"; }
    bool LogHas(const std::string& text) const { return ReadLog().find(text) != std::string::npos; }
};

// An entry of the game's log: when it was written, in seconds of the game's
// run as the log's third column gives them, and its text.
struct LogEntry {
    double time = 0.0;
    std::string message;
};

// The entries of a log's text, in order; a line that does not begin with the
// date belongs to the message of the entry before it.
std::vector<LogEntry> ParseLogEntries(const std::string& log);

// The game's window.
class GameWindow : public ProgramWindow {
public:
    // Moves the pointer where it rests while a picture is taken: over none of
    // the menu's or the popups' buttons.
    void ParkPointer() const { MovePointer(900, 100); }
};

// Waits for the started game's intro, finds its window, parks the pointer and
// skips the intro, waiting for the menu. Escape is pressed until the log says
// the menu shows: one pressed before the intro is active is lost, and the
// menu takes none. Fails the test when a step does not come within a minute.
void StartToMenu(const GameInstallation& installation, const ProgramProcess& game, GameWindow& window);

// Where the references of the tests' pictures lie.
std::string GetReferencePath(const std::string& name);

}  // namespace Ombrion::testing
