#include "host/win/testing/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace host::win::testing {

namespace {

std::vector<char*> MakeArgv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Starts the program with its standard output on the pipe's write end (or /dev/null) and
// its standard error on /dev/null.
pid_t Spawn(const std::vector<std::string>& arguments, int outputFd, int extraFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (extraFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    }
    pid_t pid = -1;
    std::vector<char*> argv = MakeArgv(arguments);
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
    while ((size = read(fd, buffer, sizeof(buffer))) > 0) {
        text.append(buffer, static_cast<std::size_t>(size));
    }
    return text;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, std::string* output) {
    int pipes[2] = {-1, -1};
    if (output != nullptr && pipe2(pipes, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = Spawn(arguments, pipes[1], -1);
    if (output != nullptr) {
        close(pipes[1]);
        *output = pid > 0 ? ReadAll(pipes[0]) : std::string();
        close(pipes[0]);
    }
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

PrivateXServer::~PrivateXServer() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool PrivateXServer::Start() {
    int pipes[2];
    if (pipe2(pipes, O_CLOEXEC) != 0) {
        return false;
    }
    // Xvfb picks a free display number itself and writes it to descriptor 3 once it is ready.
    const pid_t pid =
        Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, -1, pipes[1]);
    close(pipes[1]);
    std::string number;
    pollfd waiting{pipes[0], POLLIN, 0};
    char digit = 0;
    while (pid > 0 && poll(&waiting, 1, 10000) == 1 && read(pipes[0], &digit, 1) == 1 && digit != '\n') {
        number += digit;
    }
    close(pipes[0]);
    if (pid <= 0) {
        return false;
    }
    pid_ = pid;
    if (number.empty()) {
        return false;
    }
    environment_.Set("DISPLAY", (":" + number).c_str());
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
        close(pipes[0]);
        _exit(routine(pipes[1]));
    }
    close(pipes[1]);
    char ready = 0;
    const bool signalled = child > 0 && read(pipes[0], &ready, 1) == 1;
    close(pipes[0]);
    if (child > 0 && !signalled) {
        WaitForChildExit(child);
        return -1;
    }
    return child;
}

bool SignalReady(int readyFd) {
    const char ready = 'r';
    return write(readyFd, &ready, 1) == 1;
}

int WaitForChildExit(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace host::win::testing
