/*
 * Starts programs with posix_spawnp and file actions that redirect their streams. RunProgram reads
 * a child's standard output through a pipe until end of file and then waits for it.
 * BackgroundProgram hands the child a pipe as descriptor 3, reads one line from it before a
 * deadline, and stops the child with SIGTERM.
 */
#include "engine/core/base/testing/ProgramRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kol::testing {

namespace {

// Where a started program's streams go. A descriptor of -1 leaves the stream as it is.
struct ChildStreams {
    int output = -1;
    bool quiet = false;  // standard output (when not redirected) and standard error to /dev/null
    int ready = -1;      // becomes the program's descriptor 3
};

std::vector<char*> MakeArgv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The strings must outlive argv; the spawn call takes char* even though it does not write
        // through them.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument vector must end in a null pointer.
    argv.push_back(nullptr);
    return argv;
}

void AddRedirections(posix_spawn_file_actions_t& actions, const ChildStreams& streams) {
    if (streams.output >= 0) {
        // A given output wins over quiet for standard output.
        posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
    } else if (streams.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (streams.quiet) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    if (streams.ready >= 0) {
        // dup2 clears close-on-exec on the copy, so descriptor 3 survives exec even though the
        // pipe was made O_CLOEXEC.
        posix_spawn_file_actions_adddup2(&actions, streams.ready, 3);
    }
}

// The started program's pid, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const ChildStreams& streams) {
    if (arguments.empty()) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    AddRedirections(actions, streams);
    pid_t pid = -1;
    const std::vector<char*> argv = MakeArgv(arguments);
    // posix_spawnp returns an error number rather than -1, and searches PATH when the name has no
    // slash.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    ssize_t size = 0;
    // Ends only at end of file, once every write end is closed, or on an error.
    while ((size = read(fd, buffer, sizeof(buffer))) > 0) {
        text.append(buffer, static_cast<size_t>(size));
    }
    return text;
}

// The next byte of fd, if it comes before the deadline.
std::optional<char> ReadByteBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Rounding up keeps a remainder of 0.4 ms as 1 ms instead of 0, which would end the wait
        // early.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
        // An interrupted poll retries with the time left recomputed.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char byte = 0;
        // A timeout, an error, or end of file (a hung-up pipe polls ready but reads 0) all give
        // nothing.
        if (ready != 1 || read(fd, &byte, 1) != 1) {
            return std::nullopt;
        }
        return byte;
    }
}

std::optional<std::string> ReadLineBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    // Reads one byte at a time so nothing past the newline is used up; text without a newline
    // before end of file gives nothing.
    for (std::optional<char> byte; (byte = ReadByteBefore(fd, deadline));) {
        if (*byte == '\n') {
            return line;
        }
        line += *byte;
    }
    return std::nullopt;
}

}  // namespace

int WaitForChildExit(pid_t child) {
    int status = 0;
    pid_t waited = -1;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gives -1.
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProgram(const std::vector<std::string>& arguments, std::string* output) {
    int pipes[2] = {-1, -1};
    // Without output the pipe stays -1, and the child keeps the test's own standard output.
    if (output != nullptr && pipe2(pipes, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = Spawn(arguments, {.output = pipes[1]});
    if (output != nullptr) {
        // The parent's write end must close, or ReadAll would never see end of file.
        close(pipes[1]);
        *output = pid > 0 ? ReadAll(pipes[0]) : std::string();
        close(pipes[0]);
    }
    // The wait comes after the read, since a child that fills the pipe would otherwise block and
    // never exit.
    return pid > 0 ? WaitForChildExit(pid) : -1;
}

std::optional<std::string> BackgroundProgram::StartUntilReady(const std::vector<std::string>& arguments,
                                                              std::chrono::milliseconds timeout) {
    Stop();
    int pipes[2];
    if (pipe2(pipes, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    // The deadline is set before the spawn, so the start-up time counts toward the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pid_ = Spawn(arguments, {.quiet = true, .ready = pipes[1]});
    // With the parent's copy closed, a child that exits without writing gives end of file at once
    // rather than waiting for the deadline.
    close(pipes[1]);
    std::optional<std::string> line = pid_ > 0 ? ReadLineBefore(pipes[0], deadline) : std::nullopt;
    close(pipes[0]);
    if (!line) {
        Stop();
    }
    return line;
}

int BackgroundProgram::Stop() {
    if (pid_ <= 0) {
        return -1;
    }
    kill(pid_, SIGTERM);
    const int exitCode = WaitForChildExit(pid_);
    // Reset, so a second Stop or the destructor answers -1.
    pid_ = -1;
    return exitCode;
}

}  // namespace kol::testing
