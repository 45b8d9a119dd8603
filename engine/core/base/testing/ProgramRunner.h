#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kol::testing {

// Runs a program with the arguments, the first naming it (looked up on PATH when it has no slash), never
// through a shell; waits for it and answers its exit code, or -1 when it could not start or did not exit
// normally. Its standard output goes to output when one is given; otherwise, like its standard error,
// to the test's own.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

// Waits for a child process and answers its exit code, or -1 when it did not exit normally.
int WaitForChildExit(pid_t child);

// A program that runs beside the test, such as a server, until the object goes: it is then asked to end
// (SIGTERM) and waited for. Its standard output and error are discarded.
class BackgroundProgram {
public:
    BackgroundProgram() = default;
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    ~BackgroundProgram() { Stop(); }

    // Starts the program with descriptor 3 open for it to say it is ready, and waits up to the timeout
    // for the first line it writes there. Answers that line without its end; nothing when the program
    // could not start, ended, or said nothing in time, and then it is stopped.
    std::optional<std::string> StartUntilReady(const std::vector<std::string>& arguments,
                                               std::chrono::milliseconds timeout);
    // Asks the program to end (SIGTERM) and waits for it. Answers its exit code, or -1 when none runs
    // or it did not exit normally.
    int Stop();

private:
    pid_t pid_ = -1;
};

}  // namespace kol::testing
