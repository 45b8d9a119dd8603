#pragma once

#include <cstdint>

namespace kol {

// A task run under a guard: one operation that does the work and answers a result.
class UnsafeFunction {
public:
    virtual ~UnsafeFunction() = default;
    virtual int32_t Run() = 0;
};

// The guards around the engine's run.
class SafeRunner {
public:
    // Runs the task with handlers for processor faults (SIGSEGV, SIGBUS, SIGFPE,
    // SIGILL, SIGABRT, and std::terminate, which aborts) on an alternate signal
    // stack. A fault logs "Unhadled structured exception happened during
    // UnsafeRun.", writes the crash report to "crash.dmp" in this run's log
    // folder, logs "Crash dump created :" with its path and then ends the process
    // by the same signal. After a normal return it logs "UnsafeRun called
    // successfully." and answers the task's result; the previous handlers are
    // back by then. An exception thrown by the task passes through.
    static int32_t Run(UnsafeFunction& task);

    // Takes the crash report's place and the log file from the debug log as
    // they are now. Run does it when it starts; the engine run does it again
    // once the application data has moved and the log switch is read.
    static void PrepareFaultTargets();

    // Runs the task; an exception of any type leaving it ends the process at
    // once with kShutdownFailureExitCode (0xDEAD).
    static int32_t RunGuarded(UnsafeFunction& task);
};

}  // namespace kol
