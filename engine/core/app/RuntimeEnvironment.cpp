#include "engine/core/app/RuntimeEnvironment.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/core/app/DebugLog.h"
#include "engine/core/base/CrashReportWriter.h"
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

// Made before the guard is set, since a signal handler may not allocate. Empty
// when the path does not fit.
char crashReportPath[PATH_MAX];

void PrepareCrashReportPath() {
    const std::string path =
        DebugLog::GetInstance()->GetLogFolderPath(LogFolder::Current) + "/" + kCrashReportFileName;
    crashReportPath[0] = '\0';
    if (path.size() < sizeof(crashReportPath)) {
        std::memcpy(crashReportPath, path.c_str(), path.size() + 1);
    }
}

void EndAfterFailedShutdown(int signal, siginfo_t* info, void* context) {
    if (crashReportPath[0] != '\0') {
        GetCrashReportWriterHook().Get().WriteMiniDump(crashReportPath, {signal, info, context});
    }
    _exit(kShutdownFailureExitCode);
}

void EndQuietly(int signal, siginfo_t*, void*) {
    _exit(128 + signal);
}

void HandleFaults(void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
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
    PrepareCrashReportPath();
    HandleFaults(EndAfterFailedShutdown);
    try {
        ShutdownRuntimeEnvironment();
    } catch (...) {
        _exit(kShutdownFailureExitCode);
    }
    HandleFaults(EndQuietly);
}

}  // namespace kol
