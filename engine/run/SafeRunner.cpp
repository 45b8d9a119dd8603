#include "engine/run/SafeRunner.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/CrashReportWriter.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/SignalStack.h"

namespace kol {

namespace {

constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr const char* kFaultMessage = "Unhadled structured exception happened during UnsafeRun.";
constexpr const char* kCrashReportMessage = "Crash dump created :";

// What the fault handler needs, made before the handlers are set: a signal
// handler may not allocate or lock, so it never touches the log's own stream.
// An empty path means "not available".
struct FaultTargets {
    char crashReport[PATH_MAX];
    // The engine channel's file while the log is on.
    char logFile[PATH_MAX];
};
// Two sets, so that a new one is complete before the handler sees it.
std::array<FaultTargets, 2> faultTargetSets;
std::atomic<FaultTargets*> faultTargets{&faultTargetSets[0]};

void CopyPath(const std::string& path, char (&target)[PATH_MAX]) {
    target[0] = '\0';
    if (path.size() < sizeof(target)) {
        std::memcpy(target, path.c_str(), path.size() + 1);
    }
}

void WriteText(int fd, const char* text) {
    size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        size -= static_cast<size_t>(written);
    }
}

// An error entry, without a time stamp, on standard error and at the end of
// the engine channel's file.
void WriteFaultEntry(const FaultTargets& targets, const char* message, const char* detail) {
    WriteText(STDERR_FILENO, message);
    WriteText(STDERR_FILENO, detail);
    WriteText(STDERR_FILENO, "\n");
    if (targets.logFile[0] == '\0') {
        return;
    }
    const int fd = open(targets.logFile, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    WriteText(fd, "\n(Error) ");
    WriteText(fd, message);
    WriteText(fd, detail);
    close(fd);
}

void OnFault(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const FaultTargets& targets = *faultTargets.load();
    WriteFaultEntry(targets, kFaultMessage, "");
    // Full screen is the desktop's full-screen window over the unchanged
    // display mode, so no display mode waits to be restored here (nor could
    // the display library be called from a signal handler).
    if (targets.crashReport[0] != '\0') {
        GetCrashReportWriterHook().Get().WriteMiniDump(targets.crashReport, {signal, info, context});
        WriteFaultEntry(targets, kCrashReportMessage, targets.crashReport);
    }
    // The fault goes on: with the default action back, the signal raised here
    // ends the process as soon as the handler returns.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    errno = savedErrno;
    raise(signal);
}

// Skips the standard library's verbose handler, which allocates, and goes
// straight to the abort that the fault handler reports.
[[noreturn]] void OnTerminate() {
    std::abort();
}

// The fault handlers while the object lives; the previous ones come back after.
class FaultHandlers {
public:
    FaultHandlers() {
        struct sigaction action {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_ONSTACK | SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        for (size_t index = 0; index < kFaultSignals.size(); ++index) {
            sigaction(kFaultSignals[index], &action, &previous_[index]);
        }
        previousTerminate_ = std::set_terminate(OnTerminate);
    }

    ~FaultHandlers() {
        std::set_terminate(previousTerminate_);
        for (size_t index = 0; index < kFaultSignals.size(); ++index) {
            sigaction(kFaultSignals[index], &previous_[index], nullptr);
        }
    }

    FaultHandlers(const FaultHandlers&) = delete;
    FaultHandlers& operator=(const FaultHandlers&) = delete;

private:
    std::array<struct sigaction, kFaultSignals.size()> previous_{};
    std::terminate_handler previousTerminate_ = nullptr;
};

}  // namespace

void SafeRunner::PrepareFaultTargets() {
    const DebugLog& log = *DebugLog::GetInstance();
    const std::string folder = log.GetLogFolderPath(LogFolder::Current);
    FaultTargets* const unused =
        faultTargets.load() == &faultTargetSets[0] ? &faultTargetSets[1] : &faultTargetSets[0];
    CopyPath(folder + "/" + kCrashReportFileName, unused->crashReport);
    CopyPath(log.IsEnabled() ? folder + "/" + kEngineLogChannel + ".log" : std::string(), unused->logFile);
    faultTargets.store(unused);
}

int32_t SafeRunner::Run(UnsafeFunction& task) {
    PrepareFaultTargets();
    int32_t result = 0;
    {
        const ScopedSignalStack signalStack;
        const FaultHandlers handlers;
        result = task.Run();
    }
    GetDebugLog(LogSeverityInfo) << "UnsafeRun called successfully.";
    return result;
}

int32_t SafeRunner::RunGuarded(UnsafeFunction& task) {
    try {
        return task.Run();
    } catch (...) {
        _exit(kShutdownFailureExitCode);
    }
}

}  // namespace kol
