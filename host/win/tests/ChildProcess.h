#pragma once

#include <string>
#include <vector>

namespace host::win::testing {

// Runs a program found on PATH with the arguments (no shell), waits for it and answers
// its exit code (-1 when it could not run); its standard output goes to output when given.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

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
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace host::win::testing
