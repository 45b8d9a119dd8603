/*
 * Test helpers for code that must crash or exit: one runs an action in a forked child and waits
 * for it, the other faults on purpose.
 */
#include "host/system/testing/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace host::system::testing {

int RunInChild(const std::function<int()>& action) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit ends the child without running atexit handlers or flushing the stdio buffers it
        // copied from the parent.
        _exit(action());
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

__attribute__((no_sanitize("undefined"))) void DereferenceNull() {
    // volatile keeps the compiler from removing or folding the store through the null pointer.
    int* volatile target = nullptr;
    *target = 1;
}

}  // namespace host::system::testing
