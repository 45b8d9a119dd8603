/*
 * Test helpers for window tests: one starts an Xvfb of the test's own and points DISPLAY and SDL's
 * video driver at it for the object's lifetime; the others fork a child and make the parent wait,
 * through a pipe, until the child signals that it is ready.
 */
#include "host/win/testing/ChildProcess.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "engine/core/base/testing/ContinuousIntegration.h"

namespace host::win::testing {

bool PrivateXServer::Start(const std::string& screenSize) {
    // Xvfb picks a free display number itself and writes it to descriptor 3 once it is ready.
    const auto timeout = kol::testing::GetFixtureStartTimeout();
    const std::optional<std::string> display = server_.StartUntilReady(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screenSize + "x24", "-nolisten", "tcp"}, timeout);
    // An empty answer is refused too, as DISPLAY would then be just ":".
    if (!display || display->empty()) {
        kol::testing::ReportFixtureNotReady("Xvfb did not come up within " + std::to_string(timeout.count()) +
                                            " s");
        return false;
    }
    environment_.Set("DISPLAY", (":" + *display).c_str());
    environment_.Set("SDL_VIDEODRIVER", "x11");
    return true;
}

pid_t StartChildUntilReady(const std::function<int(int readyFd)>& routine) {
    int pipes[2];
    if (pipe(pipes) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The child keeps only the write end; _exit skips the atexit handlers and static
        // destructors it copied from the parent.
        close(pipes[0]);
        _exit(routine(pipes[1]));
    }
    // With its own write end closed, the parent's read returns 0 once the child exits without
    // writing, rather than blocking forever.
    close(pipes[1]);
    char ready = 0;
    // When fork fails (child is -1) nothing is read, and -1 is returned below.
    const bool signalled = child > 0 && read(pipes[0], &ready, 1) == 1;
    close(pipes[0]);
    if (child > 0 && !signalled) {
        // The child ended before signalling; waiting for it leaves no zombie behind.
        kol::testing::WaitForChildExit(child);
        return -1;
    }
    return child;
}

bool SignalReady(int readyFd) {
    const char ready = 'r';
    return write(readyFd, &ready, 1) == 1;
}

}  // namespace host::win::testing
