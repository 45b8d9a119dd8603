/*
 * Tests the game's start-up of engine services against a fake desktop driver. Each test begins
 * with the driver running one 1600x900 monitor and the services started, and ends by shutting the
 * runtime environment down before stopping the driver. The tests check which engine hooks the game
 * installs, what the installed ones answer, that the shut-down removes them, and that a fault
 * during the shut-down leaves a crash report.
 */
#include "game/shell/EngineServices.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/app/DebugLog.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Clock.h"
#include "engine/core/base/CrashReportWriter.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/KeyVariantSuffixes.h"
#include "engine/core/resources/PlatformEditionInfo.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/PrimaryMonitorInfo.h"
#include "engine/core/resources/ResourceEditionInfo.h"
#include "engine/core/resources/TitleEditionInfo.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/WindowClassName.h"
#include "host/system/testing/ChildProcess.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace Ombrion {
namespace {

// Its 1600x900 is the size the monitor check below expects back from GetPrimaryMonitorInfo.
constexpr kol::IntRect kScreen{0, 0, 1600, 900};
constexpr host::win::DisplayMode kMode{1600, 900, 32, 60};

// The game's start-up as main runs it, against the data laid out beside the
// test program as beside the game, on a scripted desktop of one monitor.
class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = std::make_unique<host::win::FakeDriver>();
        // The raw pointer is taken before ownership moves to StartDriver; the tests use it to
        // inspect the desktop, such as its message boxes.
        fake_ = driver.get();
        fake_->AddMonitor({"Primary", kScreen, kScreen, {kMode}, kMode});
        host::win::StartDriver(std::move(driver));
        // The services start only once the driver holds its monitor, since the monitor answer
        // comes from this desktop.
        StartEngineServices(true, false);
    }

    // The desktop goes before its driver.
    void TearDown() override {
        kol::ShutdownRuntimeEnvironment();
        host::win::StopDriver();
    }

    host::win::FakeDriver* fake_ = nullptr;
};

// A hook's name for the failure message, paired with a check of whether it is installed.
struct HookCase {
    const char* hook;
    std::function<bool()> isInstalled;
};

TEST_F(EngineServicesTest, EveryHookButTheClockAndTheGeneratorIsAnsweredByTheGame) {
    const HookCase answered[] = {
        {"error message box", [] { return kol::GetErrorMessageBoxHook().IsInstalled(); }},
        {"crash report writer", [] { return kol::GetCrashReportWriterHook().IsInstalled(); }},
        {"log backend", [] { return kol::GetLogBackendHook().IsInstalled(); }},
        {"game title", [] { return kol::GetGameTitleProviderHook().IsInstalled(); }},
        {"primary monitor", [] { return kol::GetPrimaryMonitorInfoHook().IsInstalled(); }},
        {"platform edition", [] { return kol::GetPlatformEditionInfoHook().IsInstalled(); }},
        {"resource edition", [] { return kol::GetResourceEditionInfoHook().IsInstalled(); }},
        {"title edition", [] { return kol::GetTitleEditionInfoHook().IsInstalled(); }},
        {"key-variant suffixes", [] { return kol::GetKeyVariantSuffixesHook().IsInstalled(); }},
    };
    for (const HookCase& c : answered) {
        EXPECT_TRUE(c.isInstalled()) << c.hook;
    }
    // The clock and the random generator stay with the engine, so the game must leave their hooks
    // empty.
    const HookCase engineOwn[] = {
        {"clock", [] { return kol::GetClockHook().IsInstalled(); }},
        {"random generator", [] { return kol::GetRandomGeneratorHook().IsInstalled(); }},
    };
    for (const HookCase& c : engineOwn) {
        EXPECT_FALSE(c.isInstalled()) << c.hook;
    }
}

TEST_F(EngineServicesTest, ThePlatformTakesTheShippedEditionsGraphicsSet) {
    const kol::GraphicsSet set = kol::PlatformSingleton::GetInstance()->GetCurrentGraphicsSet();
    EXPECT_EQ(set.name, "Desktop");
    EXPECT_EQ(set.source, "desktop");
    EXPECT_EQ(kol::GetKeyVariantSuffixes().GetFormFactorSuffix(), "_PC");
    EXPECT_EQ(kol::GetKeyVariantSuffixes().GetOperatingSystemSuffix(), "_Windows");
    EXPECT_FALSE(kol::GetTitleEditionInfo().IsCollectorsEdition());
}

TEST_F(EngineServicesTest, TheAnswersComeFromTheDesktopTheSettingsAndTheDebugLog) {
    EXPECT_EQ(kol::GetPrimaryMonitorInfo().GetCurrentModeSize(), (kol::IntSize{1600, 900}));
    EXPECT_EQ(kol::GetGameTitle(), "Ombrion");
    EXPECT_EQ(kol::impl::MakeWindowClassName(), "KOLone-Window_Ombrion");
    EXPECT_EQ(&kol::GetLogBackendHook().Get(), kol::DebugLog::GetInstance());

    // Show goes through the error message box hook the game installed, and the fake desktop
    // records the box.
    kol::Exception("Shown in the desktop's box.").Show();
    ASSERT_EQ(fake_->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(fake_->GetMessageBoxes()[0].text, "Shown in the desktop's box.");
}

TEST_F(EngineServicesTest, TheShutDownLeavesNoHookToADestroyedService) {
    // The body shuts down itself, before TearDown does, so it can look at the hooks in between.
    kol::ShutdownRuntimeEnvironment();
    EXPECT_FALSE(kol::GetLogBackendHook().IsInstalled());
    EXPECT_FALSE(kol::GetPrimaryMonitorInfoHook().IsInstalled());
    EXPECT_FALSE(kol::GetPlatformEditionInfoHook().IsInstalled());
    EXPECT_FALSE(kol::GetResourceEditionInfoHook().IsInstalled());
    EXPECT_FALSE(kol::GetTitleEditionInfoHook().IsInstalled());
}

// Fails with a processor fault while the shut-down destroys it.
class NullDereferencingOnDestruction : public kol::FrameworkSingleton {
public:
    // Created through GetFrameworkSingleton in the test below, so the shut-down destroys it and
    // faults.
    ~NullDereferencingOnDestruction() override { host::system::testing::DereferenceNull(); }
};

TEST_F(EngineServicesTest, AFaultDuringTheShutDownLeavesACrashReportInTheLogFolder) {
    kol::testing::TemporaryFolder folder;
    const std::string report = folder.File("ProgramLog/Current/crash.dmp");

    // The fault happens in a child process, so only the child dies and the test reads its exit
    // status.
    const int status = host::system::testing::RunInChild([&] {
        // Storage points at the temporary folder, so the crash report lands under its
        // ProgramLog/Current.
        kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.Path().string());
        kol::GetFrameworkSingleton<NullDereferencingOnDestruction>();
        kol::ShutdownRuntimeEnvironmentGuarded();
        return 0;
    });

    ASSERT_TRUE(WIFEXITED(status));
    // An exit status keeps only its low 8 bits, so the expected code is masked the same way.
    EXPECT_EQ(WEXITSTATUS(status), kol::kShutdownFailureExitCode & 0xFF);
    struct stat reportStatus {};
    ASSERT_EQ(stat(report.c_str(), &reportStatus), 0);
    // The report must be readable and writable by its owner only.
    EXPECT_EQ(reportStatus.st_mode & 0777, 0600u);
    const std::string text = kol::testing::ReadFileText(report);
    // Signal 11 is SIGSEGV, the fault the null dereference raises.
    EXPECT_THAT(text, ::testing::HasSubstr("\nSignal: 11 SIGSEGV\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("\nBacktrace:\n"));
}

}  // namespace
}  // namespace Ombrion
