#include "engine/core/app/RuntimeEnvironment.h"

#include <unistd.h>

#include <csignal>
#include <ctime>

#include "engine/core/app/DebugLog.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/SystemInfo.h"
#include "engine/core/base/ThreadRegistry.h"
#include "engine/core/io/FileSystem.h"

namespace kol {

namespace {

bool debugSwitch = false;
bool lowPerformanceSwitch = false;

void EndAfterFailedShutdown(int) {
    _exit(kShutdownFailureExitCode);
}

void EndQuietly(int signal) {
    _exit(128 + signal);
}

void HandleFaults(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void InitializeRuntimeEnvironment(bool debug, bool lowPerformance) {
    debugSwitch = debug;
    lowPerformanceSwitch = lowPerformance;
    if (!debug) {
        SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    }
    // System information comes first, so that its clock starts with the run;
    // the file system and then the debug log follow, so that the log is open
    // before anything else runs.
    SystemInfo::GetInstance();
    FileSystem::GetInstance();
    DebugLog::GetInstance();
}

bool IsDebugSwitchOn() {
    return debugSwitch;
}

bool IsLowPerformanceSwitchOn() {
    return lowPerformanceSwitch;
}

void ShutdownRuntimeEnvironment() {
    GetDebugLog(LogSeverityInfo)
        << "RuntimeEnvironment shutdown. All framework object will be destroyed now.";
    impl::ThreadRegistry::GetInstance().StopAndJoinAll();
    ResetFrameworkSingletons();
}

void ShutdownRuntimeEnvironmentGuarded() {
    HandleFaults(EndAfterFailedShutdown);
    try {
        ShutdownRuntimeEnvironment();
    } catch (...) {
        _exit(kShutdownFailureExitCode);
    }
    HandleFaults(EndQuietly);
}

}  // namespace kol
