#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"

namespace host::win::testing {

// Forks a child that runs routine(readyFd) and exits with its result. Returns the child's
// pid once the child has called SignalReady(readyFd), or -1 when it could not start or
// ended before. kol::testing::WaitForChildExit waits for it.
pid_t StartChildUntilReady(const std::function<int(int readyFd)>& routine);
// Tells the parent of StartChildUntilReady that the child is ready; false when it cannot.
bool SignalReady(int readyFd);

// An Xvfb server of this test alone, so that pointer, focus and stacking are not shared
// with tests that run at the same time. DISPLAY points at it while it lives.
class PrivateXServer {
public:
    // Starts Xvfb with one screen of the size ("1280x1024") and depth 24. When it does not come up
    // in time, it reports the test's fixture as not ready (a failure with CI set, a skip otherwise)
    // and answers false: the caller returns at once.
    bool Start(const std::string& screenSize = "1280x1024");
    // Ends the server (SIGTERM) while its clients still run, as when the session's display closes.
    void Stop() { server_.Stop(); }

private:
    kol::testing::BackgroundProgram server_;
    kol::testing::ScopedEnvironment environment_;
};

}  // namespace host::win::testing
