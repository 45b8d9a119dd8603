#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace Ombrion::testing {

// The renderer a copy of the game draws with.
enum class Renderer {
    Software,
    // OpenGL, allowed to run on Mesa's software rasteriser, as it does under Xvfb.
    OpenGL,
};

// A copy of the built game in a folder of the test: the executable, its
// ResourceLoader.xml and its data, with the renderer switched in the engine's
// settings; and a fresh home folder, which HOME names while the copy lives.
class GameInstallation {
public:
    explicit GameInstallation(Renderer renderer);

    std::string GetProgramPath() const;
    // Where the game keeps the player's data, its run guard and its logs.
    std::string GetUserFolder() const;
    std::string GetGuardFile() const { return GetUserFolder() + "/ProgramData/RunGuard"; }
    // The engine's log of the newest run on the channel ("kol1-debug",
    // "sound-debug"); empty while there is none.
    std::string ReadLog(const std::string& channel = "kol1-debug") const;
    bool LogHas(const std::string& text) const { return ReadLog().find(text) != std::string::npos; }

private:
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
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

// A started copy of the game, killed when it is still running as the object goes.
class GameProcess {
public:
    explicit GameProcess(const std::string& program);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Started and not yet seen to end.
    bool IsRunning() const { return pid_ > 0; }
    // Its exit code once it has ended within the time; -1 for an end by a
    // signal; nothing when it still runs.
    std::optional<int> WaitForExit(std::chrono::seconds timeout);
    void Signal(int signal) const;

private:
    pid_t pid_ = -1;
};

// How long a step of a whole-program test waits for what it leads to: a
// minute, three with CI set, where sanitized games share a loaded machine.
std::chrono::seconds GetStepTimeout();

// Waits until the condition holds, checking every 50 ms; false after the timeout.
bool WaitUntil(std::chrono::milliseconds timeout, const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// What the waits below throw when their condition does not come in time: it
// ends the test, and its message says what was awaited and for how long.
class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Says what did not come within the timeout, as WaitTimeout's message.
std::string DescribeTimeout(const std::string& what, std::chrono::milliseconds timeout);

// Waits until the condition holds as WaitUntil does; throws WaitTimeout naming
// what was awaited when it does not hold within the timeout.
void WaitFor(const std::string& what, std::chrono::milliseconds timeout, const auto& condition) {
    if (!WaitUntil(timeout, condition)) {
        throw WaitTimeout(DescribeTimeout(what, timeout));
    }
}

// The game's window as a player sees it on the X server DISPLAY names, and
// what a player does to it, through xdotool. Each input is sent once the X
// server has taken the one before, so the game receives them in order; a
// failed xdotool throws std::runtime_error, a wait that runs out WaitTimeout.
class GameWindow {
public:
    // Waits up to the step timeout for the window titled "Ombrion"; IsFound tells whether it came.
    GameWindow();

    bool IsFound() const { return !id_.empty(); }
    // The window's pixels as the X server holds them; an empty picture when they cannot be read.
    kol::testing::Picture Capture() const;
    // Waits until the window shows again a picture it showed a moment ago
    // (unchanged, or back in a short cycle such as a caret's blink), and answers it.
    kol::testing::Picture CaptureSettled() const;
    // Waits until the window shows a picture within the tolerance of the
    // expected one, named in the message when it does not come, and answers it.
    kol::testing::Picture WaitForPicture(const kol::testing::Picture& expected,
                                         const kol::testing::PictureTolerance& tolerance,
                                         std::chrono::seconds timeout,
                                         const std::string& name = "the expected picture") const;
    // Moves the pointer to the point of the window's client area, then clicks.
    void Click(int x, int y) const;
    // Moves the pointer to the point and waits for the picture under it to
    // settle (hover effects drawn), clicks, then waits until the picture
    // changes: a loaded machine may take a while to answer.
    void ClickAndWaitForChange(int x, int y) const;
    void MovePointer(int x, int y) const;
    // Moves the pointer where it rests while a picture is taken: over none of
    // the menu's or the popups' buttons.
    void ParkPointer() const { MovePointer(900, 100); }
    // Presses the left button at the first point, moves to the second, waits
    // until the picture answers the move (a dragged knob drawn at its new
    // place) and lets go there.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    void Type(const std::string& text) const;
    // Presses and releases the key, named as xdotool names keys ("Return", "Escape"), the times given.
    void PressKey(const std::string& key, int times = 1) const;
    // How many windows of the X server are titled "Ombrion".
    static int CountGameWindows();

private:
    void Focus() const;
    // Waits until the window shows a readable picture other than the one given.
    void WaitForChangeFrom(const kol::testing::Picture& before, const std::string& cause) const;

    std::string id_;
};

// Waits for the started game's intro, finds its window, parks the pointer and
// skips the intro, waiting for the menu. Escape is pressed until the log says
// the menu shows: one pressed before the intro is active is lost, and the
// menu takes none. Fails the test when a step does not come within a minute.
void StartToMenu(const GameInstallation& installation, const GameProcess& game, GameWindow& window);

// Where the references of the tests' pictures lie.
std::string GetReferencePath(const std::string& name);

}  // namespace Ombrion::testing
