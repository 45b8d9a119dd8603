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

// What kolboard's whole-program tests lean on: the built program beside a
// copy of the game's data, started as a developer starts it, its log and its
// window, driven through xdotool and read back from the X server.

// How long a step waits for what it leads to: a minute, three with CI set,
// where sanitized programs share a loaded machine.
std::chrono::seconds GetStepTimeout();

// Waits until the condition holds, checking every 50 ms; throws
// std::runtime_error naming what was awaited when the step timeout passes.
void WaitFor(const std::string& what, const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + GetStepTimeout();
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error(what + " did not come within " +
                                     std::to_string(GetStepTimeout().count()) + " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A copy of the built kolboard with the game's ResourceLoader.xml and data in
// a folder of the test, drawing through the software device, whose pictures
// are the same on every machine; and a fresh home folder, which HOME names
// while the copy lives. No hint shows and no swap earns a joker: the hint's
// and the joker's drawings keep moving, so the board's picture would never
// settle, or would depend on the machine's speed.
class BoardInstallation {
public:
    BoardInstallation();

    std::string GetProgramPath() const;
    std::string GetFolder() const { return folder_.Path().string(); }
    // The engine's log of the newest run; empty while there is none.
    std::string ReadLog() const;
    int CountLogLines(const std::string& text) const;

private:
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
};

// A started kolboard, killed when it still runs as the object goes.
class BoardProcess {
public:
    BoardProcess(const std::string& program, const std::vector<std::string>& args);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // Its exit code once it has ended within the step timeout; -1 for an end by a signal; none while it runs.
    std::optional<int> WaitForExit();
    void Signal(int signal) const;

private:
    pid_t pid_ = -1;
};

// Runs the program with the arguments to its end; its exit code (-1 when it
// did not exit normally), with what it wrote to its standard output and error.
int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& output,
             std::string& errors);

// The window of a started kolboard, titled "Ombrion" as the game's.
class BoardWindow {
public:
    // Waits up to the step timeout for the window; throws when it does not come.
    BoardWindow();

    // The window's pixels as the X server holds them; an empty picture when they cannot be read.
    kol::testing::Picture Capture() const;
    // Waits until the window shows the same picture twice, a while apart, and answers it.
    kol::testing::Picture CaptureSettled() const;
    // Presses the left button at the first window point, moves to the second,
    // waits until the picture answers and lets go there.
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // Moves the pointer to a window point off the board, where it hovers over no ball.
    void ParkPointer() const;

private:
    void MovePointer(int x, int y) const;

    std::string id_;
};

// The path of a file of the tests' data, the reference pictures among them.
std::string GetTestDataPath(const std::string& name);

}  // namespace Ombrion::testing
