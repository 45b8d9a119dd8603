/*
 * Tests the per-player framework settings. It covers the fixed texts of the three-state modes and
 * the sound channel names, a new player's defaults, the round trip of every key through the
 * player's XML file, the fallback for hand-edited values, and the handling of a damaged file. It
 * also covers applying and storing the window state through a WindowModeController. The fixture
 * points HOME, XDG_DATA_HOME and the application data storage at a temporary folder, creates the
 * player "Anna" and starts a fake driver with two monitors that offer the same four modes. Its
 * destructor releases the controller before it resets the singletons and stops the driver.
 */
#include "engine/platform/FrameworkUserSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/WindowModeController.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol {
namespace {

namespace fs = std::filesystem;

TEST(FrameworkUserSettingsTextTest, ThreeStateModesAndSoundChannelsHaveFixedTexts) {
    const struct {
        const char* text;
        ThreeStateMode mode;
    } readings[] = {
        {"off", ThreeStateMode::Off}, {"on", ThreeStateMode::On},    {"auto", ThreeStateMode::Auto},
        {"On", ThreeStateMode::Auto}, {"OFF", ThreeStateMode::Auto}, {"", ThreeStateMode::Auto},
    };
    for (const auto& reading : readings) {
        EXPECT_EQ(ParseThreeStateMode(reading.text), reading.mode) << reading.text;
    }
    EXPECT_EQ(FormatThreeStateMode(ThreeStateMode::Off), "off");
    EXPECT_EQ(FormatThreeStateMode(ThreeStateMode::Auto), "auto");
    EXPECT_EQ(FormatThreeStateMode(ThreeStateMode::On), "on");
    // A value outside the enumeration is formatted as "auto".
    EXPECT_EQ(FormatThreeStateMode(static_cast<ThreeStateMode>(7)), "auto");

    EXPECT_EQ(GetSoundChannelName(0), "Effects");
    EXPECT_EQ(GetSoundChannelName(1), "Background");
    EXPECT_EQ(GetSoundChannelName(2), "Music");
    // Channel -1 gets the same name as channel 2.
    EXPECT_EQ(GetSoundChannelName(-1), "Music");
}

// A player whose data lies in a temporary folder, on a fake desktop with two monitors.
class FrameworkUserSettingsTest : public ::testing::Test {
protected:
    FrameworkUserSettingsTest() {
        // All of the player's files go into the temporary folder.
        environment_.Set("HOME", folder_.Path().c_str());
        environment_.Set("XDG_DATA_HOME", folder_.File("data").c_str());
        ApplicationDataStorage::GetInstance()->SetLocation(folder_.File("storage"));
        player_ = PlayerManager::GetInstance()->CreatePlayer("Anna");

        auto driver = std::make_unique<host::win::FakeDriver>();
        const std::vector<host::win::DisplayMode> modes{
            {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1920, 1080, 32, 60}};
        driver->AddMonitor({"Primary", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, modes, {1920, 1080, 32, 60}});
        driver->AddMonitor(
            {"Right", {1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, modes, {1280, 1024, 32, 60}});
        host::win::StartDriver(std::move(driver));
    }

    ~FrameworkUserSettingsTest() override {
        // The controller, which has a window, is released before the desktop singletons and the
        // driver it was made with.
        controller_.Reset();
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    std::string DataPath() const { return GetPlayerDataFilePath("framework", *player_); }

    void WriteData(const std::string& content) const {
        // A new player's folder may not exist yet, so it is created before the file is written.
        fs::create_directories(GetPlayerFolderPath(*player_));
        testing::WriteFileText(DataPath(), content);
    }

    WindowModeController& MakeController(bool fullScreen) {
        const ResolutionRules rules = ParseResolutionSettings("800x1280", "600x1024", "", 32);
        // Replaces any earlier controller with one on the primary monitor in the requested
        // full-screen state.
        controller_ = MakeRef<WindowModeController>(
            rules, VideoMode{}, *Desktop::GetInstance()->GetPrimaryMonitor(), fullScreen, false);
        return *controller_;
    }

    testing::TemporaryFolder folder_;
    testing::ScopedEnvironment environment_;
    RefCounterPtr<Player> player_;
    testing::FixedGameTitle title_{"Blue Lagoon"};
    RefCounterPtr<WindowModeController> controller_;
};

TEST_F(FrameworkUserSettingsTest, ANewPlayerReadsTheDefaults) {
    const FrameworkUserSettings settings(player_);
    // Reading the settings does not create the file.
    EXPECT_FALSE(fs::exists(DataPath()));
    EXPECT_EQ(settings.GetMonitor()->GetId(), "Primary");
    // With the key absent, GetFullscreen returns its argument, so true and false each come back
    // unchanged.
    EXPECT_TRUE(settings.GetFullscreen(true));
    EXPECT_FALSE(settings.GetFullscreen(false));
    EXPECT_EQ(settings.GetEffects(), ThreeStateMode::Auto);
    EXPECT_EQ(settings.GetCustomCursor(), ThreeStateMode::Auto);
    for (int32_t channel = 0; channel < kSoundChannelCount; ++channel) {
        // Each channel defaults to 0.7.
        EXPECT_FLOAT_EQ(settings.GetSoundVolume(channel), 0.7f) << channel;
    }
    VideoMode mode;
    EXPECT_FALSE(settings.GetVideoMode(mode));
    EXPECT_TRUE(settings.GetLeftHanded(true));
}

TEST_F(FrameworkUserSettingsTest, EveryKeySurvivesARoundTripThroughThePlayersFile) {
    FrameworkUserSettings written(player_);
    written.SetMonitorId("Right");
    written.SetFullscreen(true);
    written.SetEffects(ThreeStateMode::Off);
    written.SetCustomCursor(ThreeStateMode::On);
    written.SetVideoMode(VideoMode{1024, 768, 32});
    written.SetSoundVolume(0, 0.25f);
    written.SetSoundVolume(1, 0.0f);
    written.SetSoundVolume(2, 1.0f);
    written.SetLeftHanded(true);
    // Save writes the file that the second object reads.
    written.Save();

    const FrameworkUserSettings read(player_);
    EXPECT_EQ(read.GetMonitor()->GetId(), "Right");
    // Passing false as the fallback means a true result can only come from the file.
    EXPECT_TRUE(read.GetFullscreen(false));
    EXPECT_EQ(read.GetEffects(), ThreeStateMode::Off);
    EXPECT_EQ(read.GetCustomCursor(), ThreeStateMode::On);
    VideoMode mode;
    EXPECT_TRUE(read.GetVideoMode(mode));
    EXPECT_EQ(mode, (VideoMode{1024, 768, 32}));
    EXPECT_FLOAT_EQ(read.GetSoundVolume(0), 0.25f);
    EXPECT_FLOAT_EQ(read.GetSoundVolume(1), 0.0f);
    EXPECT_FLOAT_EQ(read.GetSoundVolume(2), 1.0f);
    EXPECT_TRUE(read.GetLeftHanded(false));

    // The texts in the file, as other programs of the player read them.
    const XmlNode& root = *read.GetDataFile().GetRoot();
    EXPECT_EQ(root.GetName(), "framework");
    EXPECT_EQ(root.GetString("Fullscreen"), "true");
    EXPECT_EQ(root.GetString("Effects"), "off");
    EXPECT_EQ(root.GetString("CustomCursor"), "on");
    EXPECT_EQ(root.GetString("VideoMode"), "1024x768x32");
    // Volumes are stored under the channel names, and 1.0 is written as "1".
    EXPECT_EQ(root.GetString("SoundVolume/Effects"), "0.25");
    EXPECT_EQ(root.GetString("SoundVolume/Music"), "1");
    EXPECT_EQ(root.GetString("LeftHanded"), "true");
}

TEST_F(FrameworkUserSettingsTest, HandEditedValuesFallBackToTheirDefaults) {
    WriteData(
        "<framework><MonitorId>Unplugged</MonitorId><Effects>On</Effects><CustomCursor>yes</CustomCursor>"
        "<VideoMode>1024x768x0</VideoMode><SoundVolume><Effects>loud</Effects></SoundVolume></framework>");
    const FrameworkUserSettings settings(player_);
    EXPECT_EQ(settings.GetMonitor()->GetId(), "Primary");
    EXPECT_EQ(settings.GetEffects(), ThreeStateMode::Auto);
    EXPECT_EQ(settings.GetCustomCursor(), ThreeStateMode::Auto);
    VideoMode mode;
    EXPECT_FALSE(settings.GetVideoMode(mode));
    EXPECT_FLOAT_EQ(settings.GetSoundVolume(0), 0.7f);
}

TEST_F(FrameworkUserSettingsTest, ADamagedFileIsReplacedByAnEmptyOneAndTheCallerIsTold) {
    // The root element is never closed, so the file cannot be parsed.
    WriteData("<framework><MonitorId>Right</MonitorId>");
    // The constructor throws on a damaged file, while Create reports it through the flag instead.
    EXPECT_THROW(FrameworkUserSettings{player_}, Exception);

    bool reset = false;
    FrameworkUserSettings settings = FrameworkUserSettings::Create(player_, &reset);
    EXPECT_TRUE(reset);
    // Create removed the damaged file and continued with the defaults.
    EXPECT_FALSE(fs::exists(DataPath()));
    EXPECT_EQ(settings.GetMonitor()->GetId(), "Primary");

    settings.SetMonitorId("Right");
    settings.Save();
    // After a good save, Create reads the file and leaves the flag false.
    EXPECT_EQ(FrameworkUserSettings::Create(player_, &reset).GetMonitor()->GetId(), "Right");
    EXPECT_FALSE(reset);
}

TEST_F(FrameworkUserSettingsTest, TheKeptWindowStateIsAppliedAndStored) {
    WindowModeController& controller = MakeController(false);
    FrameworkUserSettings settings(player_);

    settings.SetFullscreen(true);
    settings.SetVideoMode(VideoMode{1024, 768, 32});
    // Applies both the full-screen state and the mode to the controller's window.
    settings.ApplyWindowMode(controller);
    EXPECT_TRUE(controller.GetWindow()->IsFullScreen());
    EXPECT_EQ(controller.GetWindow()->GetVideoMode(), (VideoMode{1024, 768, 32}));

    // A mode the monitor does not offer becomes the nearest one it does.
    settings.SetFullscreen(false);
    settings.SetVideoMode(VideoMode{1000, 700, 16});
    settings.ApplyWindowMode(controller);
    EXPECT_FALSE(controller.GetWindow()->IsFullScreen());
    EXPECT_EQ(controller.GetVideoMode(), (VideoMode{1280, 1024, 32}));

    // Stores the controller's monitor and state, and the mode it chose rather than the one
    // requested.
    settings.StoreWindowMode(controller);
    const XmlNode& root = *settings.GetDataFile().GetRoot();
    EXPECT_EQ(root.GetString("MonitorId"), "Primary");
    EXPECT_EQ(root.GetString("Fullscreen"), "false");
    EXPECT_EQ(root.GetString("VideoMode"), "1280x1024x32");
}

TEST_F(FrameworkUserSettingsTest, WithoutAValidModeOnlyTheFullScreenStateIsApplied) {
    // "wide" is not a mode, so GetVideoMode fails and only the full-screen state could apply.
    WriteData("<framework><VideoMode>wide</VideoMode></framework>");
    WindowModeController& controller = MakeController(true);
    // The mode before applying, kept to show that it stays unchanged.
    const VideoMode before = controller.GetWindow()->GetVideoMode();
    const FrameworkUserSettings settings(player_);

    // Without "Fullscreen" the window keeps its state.
    settings.ApplyWindowMode(controller);
    EXPECT_TRUE(controller.GetWindow()->IsFullScreen());
    EXPECT_EQ(controller.GetWindow()->GetVideoMode(), before);
    EXPECT_EQ(controller.GetVideoMode(), before);
}

}  // namespace
}  // namespace kol
