#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"

namespace host::win::testing {

// Runs a program found on PATH with the arguments (no shell), waits for it and answers
// its exit code (-1 when it could not run); its standard output goes to output when given.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

// Forks a child that runs routine(readyFd) and exits with its result. Returns the child's
// pid once the child has called SignalReady(readyFd), or -1 when it could not start or
// ended before.
pid_t StartChildUntilReady(const std::function<int(int readyFd)>& routine);
// Tells the parent of StartChildUntilReady that the child is ready; false when it cannot.
bool SignalReady(int readyFd);
// Waits for the child and answers its exit code, or -1 when it did not exit normally.
int WaitForChildExit(pid_t child);

// An Xvfb server of this test alone, so that pointer, focus and stacking are not shared
// with tests that run at the same time. DISPLAY points at it while it lives.
class PrivateXServer {
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();

    // Starts Xvfb with one 1280x1024 screen of depth 24; false when it cannot.
    bool Start();

private:
    int pid_ = -1;
    kol::testing::ScopedEnvironment environment_;
};

}  // namespace host::win::testing
