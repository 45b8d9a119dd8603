/*
 * Starts a program by name without a shell and reports how it ended. FindProgramOnPath resolves
 * the name against the absolute folders of PATH. RunProgram passes the resolved path and the
 * unchanged argument strings to posix_spawn with the current environment. WaitForExit then
 * collects the child's status, so the result can tell an exit from a kill or a failed start.
 */
#include "host/system/ProgramRunner.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace host::system {

namespace {

int WaitForExit(pid_t child) {
    int status = 0;
    // Keeps waiting when a signal interrupts waitpid. Any other failure answers -1, which
    // RunProgram reports as NotStarted.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

}  // namespace

ProgramExit RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {ProgramExit::Kind::NotStarted, 0};
    }
    // The pointers borrow the buffers of arguments, which outlive the spawn. The const_cast only
    // fits posix_spawn's char* const[] parameter, and the list must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    const std::string program = FindProgramOnPath(arguments[0]);
    if (program.empty()) {
        return {ProgramExit::Kind::NotFound, 0};
    }
    pid_t child = 0;
    // posix_spawn returns an error number rather than setting errno, so that number is what
    // NotStarted carries.
    const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        return {ProgramExit::Kind::NotStarted, error};
    }
    const int status = WaitForExit(child);
    if (status >= 0 && WIFEXITED(status)) {
        return {ProgramExit::Kind::Exited, WEXITSTATUS(status)};
    }
    if (status >= 0 && WIFSIGNALED(status)) {
        return {ProgramExit::Kind::Killed, WTERMSIG(status)};
    }
    return {ProgramExit::Kind::NotStarted, 0};
}

std::string FindProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // A name holding "/" is refused rather than taken as a path, so "../tool" is never found.
    if (path == nullptr || name.empty() || name.find('/') != std::string::npos) {
        return {};
    }
    std::string_view folders(path);
    while (!folders.empty()) {
        const size_t end = folders.find(':');
        const std::string_view folder = folders.substr(0, end);
        // Empty entries and relative ones such as "." fail this test and are skipped. Example:
        // PATH "relative::/stubs" checks only "/stubs/name".
        if (folder.starts_with('/')) {
            std::string candidate = std::string(folder) + "/" + name;
            struct stat status {};
            if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        // On the last entry end is npos, so the whole rest is removed and the loop ends.
        folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
    }
    return {};
}

}  // namespace host::system
