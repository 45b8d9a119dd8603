#pragma once

namespace kol {

// The exit code of a process whose shut-down failed; a shell sees its low byte, 173.
inline constexpr int kShutdownFailureExitCode = 0xDEAD;

// The crash report a fault guard writes into the current run's log folder.
inline constexpr const char* kCrashReportFileName = "crash.dmp";

// The start-up steps of every run, called by the program's entry right after
// the command line is parsed: stores the two switches, seeds the engine's random
// generator from the clock unless debugging (a debug run draws the same numbers
// every time) and creates the services that everything else relies on.
void InitializeRuntimeEnvironment(bool debug, bool lowPerformance);

// The switches given to InitializeRuntimeEnvironment; written once before any
// other thread exists, read without a lock.
bool IsDebugSwitchOn();
bool IsLowPerformanceSwitchOn();

// Logs the shut-down, asks every worker thread to stop and joins it, then
// destroys the framework singletons, newest first.
void ShutdownRuntimeEnvironment();

// Runs ShutdownRuntimeEnvironment; when anything escapes it, a thrown exception
// or a processor fault, the process ends at once with kShutdownFailureExitCode.
// A fault first has the installed crash report writer write its report to
// kCrashReportFileName in the current log folder.
// Afterwards a fault during the rest of the program's exit ends the process
// quietly with 128 plus the signal number.
void ShutdownRuntimeEnvironmentGuarded();

}  // namespace kol
