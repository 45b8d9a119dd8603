/*
 * Checks the runtime environment's start-up and shut-down. This covers the two switches it stores,
 * how it seeds the engine's random generator, and which singletons start-up creates, in what
 * order. It also covers how shut-down logs, joins worker threads and destroys singletons, and how
 * the guarded shut-down turns failures and later faults into exit codes and crash reports. Tests
 * that rely on a process's starting state, or that end the process, run in a child process: either
 * as death tests or through fork. A global Journal, fed by a log backend, a worker thread and a
 * singleton, records the order in which shut-down reaches them.
 */
#include "engine/core/app/RuntimeEnvironment.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/app/DebugLog.h"
#include "engine/core/base/CrashReportWriter.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/SystemInfoWin32.h"
#include "engine/core/base/Thread.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/FileSystemWin32.h"

namespace kol {
namespace {

// Values are drawn in order, so two generators are compared by their sequences.
std::vector<int> Draw(RandomGenerator& generator, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(generator.Next());
    }
    return values;
}

// A generator of the test's own in place of the engine's while it lives.
class LocalGenerator {
public:
    explicit LocalGenerator(uint32_t seed) : generator(seed) {}
    RandomGenerator generator;

private:
    // generator is declared before installation_, so it exists when the hook takes it and is still
    // alive when the hook is removed first on destruction.
    ScopedHook<RandomGenerator> installation_{GetRandomGeneratorHook(), generator};
};

TEST(RuntimeEnvironment, StoresBothSwitches) {
    // The four combinations run one after another, so each call must overwrite both values.
    const std::pair<bool, bool> cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& [debug, lowPerformance] : cases) {
        InitializeRuntimeEnvironment(debug, lowPerformance);
        EXPECT_EQ(IsDebugSwitchOn(), debug);
        EXPECT_EQ(IsLowPerformanceSwitchOn(), lowPerformance);
    }
}

TEST(RuntimeEnvironment, SeedsTheGeneratorFromTheClockUnlessDebugging) {
    LocalGenerator local(1234);
    // With debug on, the generator is not reseeded, so it yields the same sequence as a new one
    // seeded with 1234.
    InitializeRuntimeEnvironment(true, false);
    RandomGenerator untouched(1234);
    EXPECT_EQ(Draw(local.generator, 5), Draw(untouched, 5));

    const auto before = static_cast<uint32_t>(std::time(nullptr));
    InitializeRuntimeEnvironment(false, false);
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    const std::vector<int> drawn = Draw(local.generator, 5);
    bool matchesTheClock = false;
    // The clock may tick between the two readings, so every second in between is tried as a seed;
    // one of them must reproduce the five values.
    for (uint32_t seconds = before; seconds <= after; ++seconds) {
        RandomGenerator seededThen(seconds);
        matchesTheClock = matchesTheClock || Draw(seededThen, 5) == drawn;
    }
    EXPECT_TRUE(matchesTheClock);
}

TEST(RuntimeEnvironmentDeathTest, DebugRunDrawsTheSameNumbersEveryTime) {
    // The threadsafe style runs each child from a fresh start of the test binary, so earlier tests
    // cannot have moved its generator.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process holds the generator as the program starts.
    RandomGenerator fresh;
    std::ostringstream expected;
    for (int value : Draw(fresh, 4)) {
        expected << value << ' ';
    }
    // Both runs must print exactly the fresh sequence, anchored at both ends, so a debug start-up
    // never reseeds.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EXIT(
            {
                InitializeRuntimeEnvironment(true, false);
                for (int i = 0; i < 4; ++i) {
                    std::fprintf(stderr, "%d ", Random());
                }
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "^" + expected.str() + "$");
    }
}

// Each type is tried in turn and the first match names the singleton; anything else is "other",
// which the expected output does not allow.
const char* KindOf(FrameworkSingleton* singleton) {
    if (dynamic_cast<impl::SystemInfoWin32*>(singleton) != nullptr) {
        return "system-information";
    }
    if (dynamic_cast<impl::FileSystemWin32*>(singleton) != nullptr) {
        return "file-system";
    }
    if (dynamic_cast<ApplicationDataStorage*>(singleton) != nullptr) {
        return "storage";
    }
    if (dynamic_cast<DebugLog*>(singleton) != nullptr) {
        return "log";
    }
    return "other";
}

// The singletons' list keeps the order in which they were first made in the
// process, so the start-up runs in a fresh one.
TEST(RuntimeEnvironmentDeathTest, StartupCreatesSystemInformationThenTheFileSystemThenTheLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InitializeRuntimeEnvironment(true, false);
            // From the oldest: the log's constructor asks for the storage it listens to.
            std::vector<FrameworkSingleton*> live;
            for (auto* holder = FrameworkSingletonHolder::GetListHead(); holder != nullptr;
                 holder = holder->GetNext()) {
                // Holders whose object is null are skipped, and inserting at the front reverses
                // the walk.
                if (holder->GetObject() != nullptr) {
                    live.insert(live.begin(), holder->GetObject());
                }
            }
            for (FrameworkSingleton* singleton : live) {
                std::fprintf(stderr, "%s ", KindOf(singleton));
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^system-information file-system storage log $");
}

TEST(RuntimeEnvironment, TheLogItStartsReceivesEveryEntryUntilItIsDestroyed) {
    InitializeRuntimeEnvironment(true, false);
    // Start-up installs the debug log as the log backend; resetting the singletons destroys it and
    // uninstalls its hook.
    EXPECT_EQ(&GetLogBackendHook().Get(), DebugLog::GetInstance());
    ResetFrameworkSingletons();
    EXPECT_FALSE(GetLogBackendHook().IsInstalled());
}

// The order in which the shut-down reached things.
class Journal {
public:
    void Add(const std::string& entry) {
        // The worker thread writes while the test thread reads, hence the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Take empties the journal as it returns it.
        return std::exchange(entries_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> entries_;
};

// Shared by the log backend, the worker and the owner below.
Journal journal;

class JournalLog : public LogBackend {
public:
    void WriteEntry(const std::string&, int severity, std::string_view message) override {
        // Entries are tagged by severity, so the test sees that the shut-down message is an info
        // entry.
        journal.Add((severity == LogSeverityInfo ? "info: " : "other: ") + std::string(message));
    }

private:
    // Built from *this, the hook routes log entries here from construction until destruction.
    ScopedHook<LogBackend> installation_{GetLogBackendHook(), *this};
};

// Works until asked to stop; the singleton below holds the thread.
class WorkerRoutine : public ThreadRoutine {
public:
    void Run(const ThreadPredicate& stop) override {
        // Polls the stop request every millisecond, so it returns only after shut-down asks it to
        // stop.
        while (!stop.IsStopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        journal.Add("worker returned");
    }
};

class WorkerOwner : public FrameworkSingleton {
public:
    WorkerOwner() : worker_(MakeRef<Thread>(MakeRef<WorkerRoutine>())) {}
    // Recorded so the test can see that the owner goes only after its worker has returned.
    ~WorkerOwner() override { journal.Add("owner destroyed"); }

private:
    RefCounterPtr<Thread> worker_;
};

TEST(RuntimeEnvironment, ShutdownLogsThenJoinsWorkersThenDestroysSingletons) {
    // Drops entries left by earlier tests.
    journal.Take();
    GetFrameworkSingleton<WorkerOwner>();
    {
        JournalLog log;
        // Shut-down runs while JournalLog is installed, so its log message lands in the journal.
        ShutdownRuntimeEnvironment();
    }
    const std::vector<std::string> expected = {
        "info: RuntimeEnvironment shutdown. All framework object will be destroyed now.",
        "worker returned",
        "owner destroyed",
    };
    EXPECT_EQ(journal.Take(), expected);
}

// Fails while the sweep destroys it.
class ThrowingOnDestruction : public FrameworkSingleton {
public:
    ~ThrowingOnDestruction() override { ThrowException("cannot let go"); }
};

class FaultingOnDestruction : public FrameworkSingleton {
public:
    ~FaultingOnDestruction() override { std::raise(SIGSEGV); }
};

TEST(RuntimeEnvironmentDeathTest, FailureDuringTheGuardedShutdownEndsTheProcessWith0xDEAD) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exit status keeps only the low eight bits of the code, so 0xDEAD arrives as 0xAD, which
    // is 173. A thrown exception and a SIGSEGV raised in a destructor both end this way.
    EXPECT_EXIT(
        {
            GetFrameworkSingleton<ThrowingOnDestruction>();
            ShutdownRuntimeEnvironmentGuarded();
            std::exit(0);
        },
        ::testing::ExitedWithCode(173), "");
    EXPECT_EXIT(
        {
            GetFrameworkSingleton<FaultingOnDestruction>();
            ShutdownRuntimeEnvironmentGuarded();
            std::exit(0);
        },
        ::testing::ExitedWithCode(173), "");
}

TEST(RuntimeEnvironmentDeathTest, FaultAfterTheGuardedShutdownEndsTheProcessQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // After a guarded shut-down, a fault ends the process as a normal exit with code 128 plus the
    // signal number, not as death by the signal.
    EXPECT_EXIT(
        {
            ShutdownRuntimeEnvironmentGuarded();
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "");
}

// Records the report path and the signal it is asked for in a file, with the
// plain system calls that a signal handler may make.
class RecordingCrashReportWriter : public CrashReportWriter {
public:
    explicit RecordingCrashReportWriter(const std::string& recordPath) {
        // recordPath_ starts zeroed and at most PATH_MAX - 1 bytes are copied, so it stays
        // terminated; a longer path is cut short.
        std::strncpy(recordPath_, recordPath.c_str(), sizeof(recordPath_) - 1);
    }

    // Appends one line, "path signal", with the signal written as two digits, so a signal of 5
    // would read "05".
    void WriteMiniDump(const char* path, const FaultRecord& fault) const noexcept override {
        const int fd = open(recordPath_, O_WRONLY | O_CREAT | O_APPEND, 0600);
        const char signalDigits[] = {static_cast<char>('0' + fault.signal / 10),
                                     static_cast<char>('0' + fault.signal % 10), '\n'};
        (void)!write(fd, path, std::strlen(path));
        (void)!write(fd, " ", 1);
        (void)!write(fd, signalDigits, sizeof(signalDigits));
        close(fd);
    }

private:
    char recordPath_[PATH_MAX] = {};
};

// Runs the action in a forked child and answers its exit code (-1 when it did not exit).
template <typename Action>
int ExitCodeInChild(Action action) {
    const pid_t child = fork();
    if (child == 0) {
        action();
        // _exit skips exit handlers and static destructors, so the child does not run the
        // process's exit-time cleanup.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal rather than an exit gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RuntimeEnvironment, AFaultDuringTheGuardedShutdownHasTheCrashReportWrittenInTheLogFolder) {
    testing::TemporaryFolder folder;
    const std::string record = folder.File("record");
    const RecordingCrashReportWriter writer(record);
    // Installed before forking, so both children inherit the recording writer.
    ScopedHook installation(GetCrashReportWriterHook(), writer);

    const int failedShutdown = ExitCodeInChild([&] {
        // Only this child points the storage at the temporary folder, which decides where the
        // report goes.
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path().string());
        GetFrameworkSingleton<FaultingOnDestruction>();
        ShutdownRuntimeEnvironmentGuarded();
    });
    const int faultAfterShutdown = ExitCodeInChild([&] {
        ShutdownRuntimeEnvironmentGuarded();
        std::raise(SIGSEGV);
    });

    // The same eight-bit truncation of the exit code as in the death test above.
    EXPECT_EQ(failedShutdown, kShutdownFailureExitCode & 0xFF);
    EXPECT_EQ(faultAfterShutdown, 128 + SIGSEGV);
    // Only the fault during the shut-down has a report written.
    EXPECT_EQ(testing::ReadFileText(record), folder.File("ProgramLog/Current/crash.dmp") + " 11\n");
}

}  // namespace
}  // namespace kol
