#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/MiniDumpWriter.h"
#include "engine/run/CrashMonitor.h"
#include "engine/run/GameEngine.h"
#include "engine/run/RunningInstance.h"
#include "engine/run/tests/EngineRunFixture.h"
#include "host/system/testing/ChildProcess.h"
#include "host/system/testing/StubPrograms.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessagePump.h"
#include "host/win/testing/ChildProcess.h"

// Whole runs of the engine in processes of their own: a fault ends one, and
// copies of the program meet each other.
namespace kol {
namespace {

namespace fs = std::filesystem;
using testing::EngineRunFixture;
using testing::ScriptedGameFactory;

size_t FindInLog(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    EXPECT_NE(at, std::string::npos) << "missing from the log: " << text;
    return at;
}

class EngineProcess : public ::testing::Test, public EngineRunFixture {
protected:
    // The desktop's window and software renderer on the scripted desktop.
    EngineProcess() { WriteSettings("<GameContext><Renderer><UseGL>false</UseGL></Renderer></GameContext>"); }

    // Reads the desktop window's messages until another start has raised it:
    // 0 once raised, 1 when nobody did so in time.
    int32_t WaitUntilRaised(ScreenManager& manager) const {
        const host::win::WindowHandle window = manager.GetContext().GetWindow()->GetHandle();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            host::win::Message message;
            while (host::win::PeekMessage(message)) {
                host::win::DispatchMessage(message);
            }
            const auto state = GetEnvironment().GetDesktop()->GetWindow(window);
            if (state && state->frontRequests > 0) {
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 1;
    }

    static int32_t RunOnDesktop(ScriptedGameFactory& factory) {
        return GameEngine::RunGame(factory, kVersion);
    }
};

TEST_F(EngineProcess, AFaultInTheGameLeavesTheGuardAndAReportForTheNextRun) {
    const int status = host::system::testing::RunInChild([this] {
        InstallMiniDumpWriter();
        return RunGame([](ScreenManager&) {
            host::system::testing::DereferenceNull();
            return 0;
        });
    });

    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(testing::ReadFileText(GetGuardFile()), kRunGuardText);
    EXPECT_TRUE(fs::exists(GetLogFolder() + "/crash.dmp"));
    FindInLog(ReadLog(), "(Error) Unhadled structured exception happened during UnsafeRun.");

    EXPECT_EQ(RunGame([](ScreenManager&) { return 0; }), 0);
    FindInLog(ReadLog(), "Crash monitor started. Previous run crashed: 1.");
    EXPECT_TRUE(fs::exists(GetLogFolder("Previous") + "/crash.dmp"));
    EXPECT_FALSE(fs::exists(GetLogFolder() + "/crash.dmp"));
    EXPECT_FALSE(fs::exists(GetGuardFile()));
}

TEST_F(EngineProcess, ASecondStartHandsOverToTheFirstWithoutTouchingItsGuard) {
    const pid_t first = host::win::testing::StartChildUntilReady([this](int readyFd) {
        ScriptedGameFactory factory([this, readyFd](ScreenManager& manager) {
            host::win::testing::SignalReady(readyFd);
            return WaitUntilRaised(manager);
        });
        return RunOnDesktop(factory);
    });
    ASSERT_GT(first, 0);
    const std::string storageBefore = ApplicationDataStorage::GetInstance()->GetLocation();

    ScriptedGameFactory second([](ScreenManager&) { return 9; });
    const int32_t result = RunOnDesktop(second);
    const std::string guardAfterSecond = testing::ReadFileText(GetGuardFile());
    const int firstExit = testing::WaitForChildExit(first);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(second.gamesMade, 0);
    EXPECT_EQ(ApplicationDataStorage::GetInstance()->GetLocation(), storageBefore)
        << "the second never started";
    EXPECT_EQ(guardAfterSecond, kRunGuardText);
    EXPECT_EQ(firstExit, 0) << "the first was raised";
    EXPECT_FALSE(fs::exists(GetGuardFile()));
}

TEST_F(EngineProcess, ACopyThatHandsOverOpensNoExitPage) {
    host::system::testing::StubPrograms programs;
    programs.Add("xdg-open", 0);
    WriteSettings("<URLs><GameExitVisitURL>http://127.0.0.1:9/visit</GameExitVisitURL></URLs>");
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = host::win::testing::StartChildUntilReady([&release](int readyFd) {
        close(release[1]);
        if (ActivateRunningInstance() || !host::win::testing::SignalReady(readyFd)) {
            return 2;
        }
        char released = 0;
        return read(release[0], &released, 1) == 1 ? 0 : 3;
    });
    close(release[0]);
    ASSERT_GT(first, 0);

    EXPECT_EQ(RunGame([](ScreenManager&) { return 9; }), 0);
    ASSERT_EQ(write(release[1], "x", 1), 1);
    close(release[1]);
    EXPECT_EQ(testing::WaitForChildExit(first), 0);
    EXPECT_TRUE(programs.GetRuns("xdg-open").empty());

    EXPECT_EQ(RunGame([](ScreenManager&) { return 0; }), 0);
    EXPECT_EQ(programs.GetRuns("xdg-open").size(), 1u) << "a run of its own opens the page";
}

TEST_F(EngineProcess, TwoCopiesStartedTogetherLeaveOneRunning) {
    const testing::TemporaryFolder markers;
    const auto copy = [this, &markers](int readyFd) {
        host::win::testing::SignalReady(readyFd);
        ScriptedGameFactory factory([this, &markers](ScreenManager& manager) {
            testing::WriteFileText(markers.File(std::to_string(getpid())), "running");
            return WaitUntilRaised(manager);
        });
        return RunOnDesktop(factory);
    };
    const pid_t one = host::win::testing::StartChildUntilReady(copy);
    const pid_t other = host::win::testing::StartChildUntilReady(copy);
    ASSERT_GT(one, 0);
    ASSERT_GT(other, 0);

    EXPECT_EQ(testing::WaitForChildExit(one), 0);
    EXPECT_EQ(testing::WaitForChildExit(other), 0);
    const auto running = std::distance(fs::directory_iterator(markers.Path()), fs::directory_iterator());
    EXPECT_EQ(running, 1);
    EXPECT_FALSE(fs::exists(GetGuardFile()));
}

}  // namespace
}  // namespace kol
