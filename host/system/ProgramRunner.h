#pragma once

#include <string>
#include <vector>

namespace host::system {

// How a program started by RunProgram ended.
struct ProgramExit {
    enum class Kind {
        Exited,      // status holds its exit code
        NotFound,    // no such program on PATH
        NotStarted,  // found, but it could not be started
        Killed,      // ended by a signal
    };
    Kind kind = Kind::NotStarted;
    int status = 0;
};

// Starts the program named by arguments[0], found on PATH, with exactly these
// arguments (never through a shell, so no argument is ever read as a command)
// and waits for it to end.
ProgramExit RunProgram(const std::vector<std::string>& arguments);

// The path of the first executable file of that name in the absolute folders of
// PATH; empty when there is none. Relative entries, which would make the
// program depend on the current folder, are skipped.
std::string FindProgramOnPath(const std::string& name);

}  // namespace host::system
