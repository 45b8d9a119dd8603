/*
 * Starts the game's programs as child processes for tests, through fork and execv. ProgramProcess
 * keeps one running in the background, polls it for its end or sends it signals, and kills and
 * reaps it when destroyed. RunToEnd runs one to completion and collects what it printed.
 */
#include "game/shell/testing/ProgramProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "game/shell/testing/Waits.h"

namespace Ombrion::testing {

namespace {

[[noreturn]] void ExecProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // argv[0] is the program path itself; execv takes non-const pointers, and the strings live
    // until the exec replaces the process.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers the child
    // inherited from the test.
    _exit(127);
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& program, const std::vector<std::string>& args) {
    // fork answers 0 in the child; a failed fork leaves -1, which IsRunning reads as not running.
    pid_ = fork();
    if (pid_ == 0) {
        ExecProgram(program, args);
    }
}

ProgramProcess::~ProgramProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> ProgramProcess::WaitForExit(std::chrono::seconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    int status = 0;
    const bool ended = WaitUntil(timeout, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) {
        return std::nullopt;
    }
    // Once reaped, the id may be reused, so -1 keeps the destructor and Signal away from it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ProgramProcess::Signal(int signal) const {
    if (pid_ > 0) {
        kill(pid_, signal);
    }
}

int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& output,
             std::string& errors) {
    const kol::testing::TemporaryFolder folder;
    // Output goes to files rather than pipes, so a child that writes a lot never blocks while the
    // parent only reads after the exit.
    const std::string outputFile = folder.File("output");
    const std::string errorFile = folder.File("errors");
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            // 126 tells a failed redirection apart from a failed exec's 127.
            _exit(126);
        }
        ExecProgram(program, args);
    }
    const int result = kol::testing::WaitForChildExit(child);
    output = kol::testing::ReadFileText(outputFile);
    errors = kol::testing::ReadFileText(errorFile);
    return result;
}

}  // namespace Ombrion::testing
