#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Ombrion::testing {

// A started program, killed when it is still running as the object goes.
class ProgramProcess {
public:
    explicit ProgramProcess(const std::string& program, const std::vector<std::string>& args = {});
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Started and not yet seen to end.
    bool IsRunning() const { return pid_ > 0; }
    // Its process id while it runs; -1 once it is seen to end.
    pid_t GetId() const { return pid_; }
    // Its exit code once it has ended within the time; -1 for an end by a
    // signal; nothing when it still runs.
    std::optional<int> WaitForExit(std::chrono::seconds timeout);
    void Signal(int signal) const;

private:
    pid_t pid_ = -1;
};

// Runs the program with the arguments to its end; its exit code (-1 when it
// did not exit normally), with what it wrote to its standard output and error.
int RunToEnd(const std::string& program, const std::vector<std::string>& args, std::string& output,
             std::string& errors);

}  // namespace Ombrion::testing
