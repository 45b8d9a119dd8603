#include "engine/run/SafeRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Thread.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/MiniDumpWriter.h"
#include "host/system/CrashReport.h"
#include "host/system/testing/ChildProcess.h"

namespace kol {
namespace {

using host::system::testing::DereferenceNull;
using host::system::testing::RunInChild;

class FunctionTask : public UnsafeFunction {
public:
    explicit FunctionTask(std::function<int32_t()> body) : body_(std::move(body)) {}
    int32_t Run() override { return body_(); }

private:
    std::function<int32_t()> body_;
};

volatile size_t recursionLimit = std::numeric_limits<size_t>::max();

// Uses up the stack frame by frame until it overflows.
__attribute__((noinline)) size_t OverflowStack(size_t depth) {
    volatile char frame[4096];
    frame[depth % sizeof(frame)] = 1;
    if (depth == recursionLimit) {
        return 0;
    }
    return OverflowStack(depth + 1) + frame[0];
}

class FaultingRoutine : public ThreadRoutine {
public:
    explicit FaultingRoutine(std::function<void()> fault) : fault_(std::move(fault)) {}
    void Run(const ThreadPredicate&) override { fault_(); }

private:
    std::function<void()> fault_;
};

void FaultOnWorker(std::function<void()> fault) {
    const RefCounterPtr<Thread> worker = MakeRef<Thread>(MakeRef<FaultingRoutine>(std::move(fault)));
    worker->StopAndJoin();
}

// A run whose storage and log are in a temporary folder, with the platform's crash report writer.
class SafeRun : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationDataStorage::GetInstance()->SetLocation(folder_.File("storage"));
        DebugLog& log = *DebugLog::GetInstance();
        log.PrepareLogFolders();
        log.SetEnabled(true);
        InstallMiniDumpWriter();
    }

    std::string CurrentLogFile(const std::string& name) const {
        return DebugLog::GetInstance()->GetLogFolderPath(LogFolder::Current) + "/" + name;
    }

    std::string ReadLog() const { return testing::ReadFileText(CurrentLogFile("kol1-debug.log")); }

    testing::TemporaryFolder folder_;
};

struct FaultCase {
    const char* name;
    std::function<void()> fault;
    int signal;
};

const FaultCase kFaultCases[] = {
    {"null dereference", [] { DereferenceNull(); }, SIGSEGV},
    {"abort", [] { std::abort(); }, SIGABRT},
    {"terminate", [] { std::terminate(); }, SIGABRT},
    {"bus error", [] { raise(SIGBUS); }, SIGBUS},
    {"floating point error", [] { raise(SIGFPE); }, SIGFPE},
    {"illegal instruction", [] { raise(SIGILL); }, SIGILL},
    {"stack overflow", [] { OverflowStack(0); }, SIGSEGV},
    {"null dereference on a worker", [] { FaultOnWorker(DereferenceNull); }, SIGSEGV},
    {"stack overflow on a worker", [] { FaultOnWorker([] { OverflowStack(0); }); }, SIGSEGV},
};

TEST_F(SafeRun, AFaultWritesTheReportAndEndsTheProcessByItsSignal) {
    for (const FaultCase& fault : kFaultCases) {
        SCOPED_TRACE(fault.name);
        std::filesystem::remove(CurrentLogFile("crash.dmp"));
        const int status = RunInChild([&fault] {
            FunctionTask task([&fault] {
                fault.fault();
                return 0;
            });
            return SafeRunner::Run(task);
        });

        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), fault.signal);
        const std::string report = testing::ReadFileText(CurrentLogFile("crash.dmp"));
        EXPECT_EQ(report.rfind(host::system::kCrashReportTitle, 0), 0u) << report.substr(0, 200);
        const std::string log = ReadLog();
        EXPECT_NE(log.find("(Error) Unhadled structured exception happened during UnsafeRun."),
                  std::string::npos);
        EXPECT_NE(log.find("Crash dump created :" + CurrentLogFile("crash.dmp")), std::string::npos);
    }
}

TEST_F(SafeRun, ThePlaceOfTheReportFollowsTheStorageOnceAskedTo) {
    const std::string moved = folder_.File("moved");
    const int status = RunInChild([&moved] {
        FunctionTask task([&moved] {
            ApplicationDataStorage::GetInstance()->SetLocation(moved);
            DebugLog::GetInstance()->PrepareLogFolders();
            SafeRunner::PrepareFaultTargets();
            DereferenceNull();
            return 0;
        });
        return SafeRunner::Run(task);
    });

    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(std::filesystem::exists(moved + "/ProgramLog/Current/crash.dmp"));
    EXPECT_FALSE(std::filesystem::exists(CurrentLogFile("crash.dmp")));
}

bool SameHandler(const struct sigaction& first, const struct sigaction& second) {
    return first.sa_sigaction == second.sa_sigaction && first.sa_flags == second.sa_flags;
}

TEST_F(SafeRun, AfterTheTaskThePreviousHandlersAreBack) {
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    const std::terminate_handler terminateBefore = std::get_terminate();

    FunctionTask returning([] { return 42; });
    EXPECT_EQ(SafeRunner::Run(returning), 42);
    FunctionTask throwing([]() -> int32_t { throw Exception("task failed"); });
    EXPECT_THROW(SafeRunner::Run(throwing), Exception);

    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_TRUE(SameHandler(before, after));
    EXPECT_EQ(std::get_terminate(), terminateBefore);
    const std::string log = ReadLog();
    EXPECT_EQ(log.find("UnsafeRun called successfully."), log.rfind("UnsafeRun called successfully."))
        << "logged once, for the task that returned";
    EXPECT_NE(log.find("UnsafeRun called successfully."), std::string::npos);
}

TEST(GuardedRun, AnExceptionOfAnyTypeEndsTheProcessWithDead) {
    const std::function<void()> throwers[] = {
        [] { throw Exception("shut-down failed"); },
        [] { throw 7; },
        [] { throw std::string("text"); },
    };
    for (const auto& thrower : throwers) {
        const int status = RunInChild([&thrower] {
            FunctionTask task([&thrower] {
                thrower();
                return 0;
            });
            SafeRunner::RunGuarded(task);
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kShutdownFailureExitCode & 0xFF);
        EXPECT_EQ(WEXITSTATUS(status), 173);
    }
    FunctionTask returning([] { return 5; });
    EXPECT_EQ(SafeRunner::RunGuarded(returning), 5);
}

}  // namespace
}  // namespace kol
