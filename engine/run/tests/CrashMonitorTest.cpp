#include "engine/run/CrashMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"

namespace kol {
namespace {

namespace fs = std::filesystem;

class CrashMonitorTest : public ::testing::Test {
protected:
    CrashMonitorTest() { ApplicationDataStorage::GetInstance()->SetLocation(folder_.File("storage")); }
    ~CrashMonitorTest() override { ResetFrameworkSingletons(); }

    std::string GuardFile() const { return folder_.File("storage/ProgramData/RunGuard"); }

    bool Logged(const std::string& message) const {
        const auto entries = log_.Entries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.message == message; });
    }

    testing::TemporaryFolder folder_;
    testing::CapturingLogBackend log_;
};

TEST_F(CrashMonitorTest, AnOrderlyRunLeavesNoGuardBehind) {
    CrashMonitor& monitor = *CrashMonitor::GetInstance();
    EXPECT_EQ(CrashMonitor::GetGuardFilePath(), GuardFile());
    monitor.Start();
    EXPECT_FALSE(monitor.PreviousRunCrashed());
    EXPECT_EQ(testing::ReadFileText(GuardFile()),
              "If you see this file then program is either running or stopped incorrectly.");
    EXPECT_TRUE(Logged("Crash monitor started. Previous run crashed: 0."));

    monitor.Stop();
    EXPECT_FALSE(fs::exists(GuardFile()));
    EXPECT_TRUE(Logged("Crash monitor stopped."));
}

TEST_F(CrashMonitorTest, AGuardLeftBehindMeansThePreviousRunCrashed) {
    fs::create_directories(folder_.File("storage/ProgramData"));
    testing::WriteFileText(GuardFile(), "stale");
    CrashMonitor& monitor = *CrashMonitor::GetInstance();
    monitor.Start();
    EXPECT_TRUE(monitor.PreviousRunCrashed());
    EXPECT_TRUE(Logged("Crash monitor started. Previous run crashed: 1."));
    EXPECT_EQ(testing::ReadFileText(GuardFile()), kRunGuardText);
}

TEST_F(CrashMonitorTest, OnlyTheFirstStartAndAStartedMonitorsStopDoAnything) {
    CrashMonitor& monitor = *CrashMonitor::GetInstance();
    monitor.Stop();
    EXPECT_FALSE(Logged("Crash monitor stopped."));
    monitor.Start();
    fs::remove(GuardFile());
    monitor.Start();
    EXPECT_FALSE(fs::exists(GuardFile())) << "a second start writes nothing";
    EXPECT_FALSE(monitor.PreviousRunCrashed());
}

TEST_F(CrashMonitorTest, AGuardThatCannotBeDeletedIsLogged) {
    CrashMonitor& monitor = *CrashMonitor::GetInstance();
    monitor.Start();
    fs::remove(GuardFile());
    fs::create_directories(GuardFile() + "/in the way");
    monitor.Stop();
    const auto entries = log_.Entries();
    const bool warned = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return entry.severity == LogSeverityWarning &&
               entry.message.starts_with("Crash monitor stopped, but guard file not deleted. Error: ");
    });
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace kol
