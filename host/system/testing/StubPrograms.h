#pragma once

#include <string>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"

namespace host::system::testing {

// Stand-in programs for one test, in a folder that is the whole of PATH while
// they live. Each records the arguments of every run and exits with its code.
class StubPrograms {
public:
    StubPrograms();

    // Adds a program of that name.
    void Add(const std::string& name, int exitCode);
    // The arguments of each run of the program, in order, without the program name.
    std::vector<std::vector<std::string>> GetRuns(const std::string& name) const;

    std::string GetFolder() const { return folder_.Path().string(); }

private:
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
};

}  // namespace host::system::testing
