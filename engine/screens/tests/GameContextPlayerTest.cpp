/*
 * Tests how GameContext moves a player's framework settings between the player's "framework" file
 * and the engine. ApplyFrameworkUserSettings reads effects, cursor, volumes and left-handedness
 * into the engine, and StoreFrameworkUserSettings writes the engine's current state back. Changing
 * the active player stores into the previous player and then applies the new one. Creating a
 * player writes its file, copying the current choices only for the first player. When a player's
 * folder cannot be written, the change or save logs exactly one warning and does not throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Log.h"
#include "engine/media/Sound.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/tests/GameContextFixture.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;
using testing::HasPlayerFile;
using testing::MakeActivePlayer;
using testing::ReadPlayerSetting;
using testing::WritePlayerSettings;

// Records the channels whose volume changed.
class VolumeRecorder : public SoundEventSink {
public:
    // Only the channel is kept, in the order the announcements arrive.
    void OnSoundVolumeChanged(Sound* /*sound*/, int channel) override { channels.push_back(channel); }

    std::vector<int> channels;
};

class GameContextPlayerTest : public testing::GameContextFixture {
protected:
    static float Volume(int channel) { return Sound::GetInstance()->GetChannelFactor(0, channel); }
    static void SetVolume(int channel, float volume) {
        Sound::GetInstance()->SetChannelFactor(0, channel, volume);
    }
};

// The stored "Effects" counts off, auto, on; the context's mode on, auto, off.
TEST_F(GameContextPlayerTest, EffectsAndCursorModesKeepTheirMeaningThroughApplyAndStore) {
    // Matching is case-sensitive: "On" reads as auto, just like an empty value, and storing writes
    // the lower-case name.
    const struct {
        const char* stored;
        EffectsMode effects;
        int effectsValue;
        CursorMode cursor;
        int cursorValue;
        const char* storedAgain;
    } cases[] = {
        {"off", EffectsMode::Off, 2, CursorMode::Off, 0, "off"},
        {"on", EffectsMode::On, 0, CursorMode::On, 2, "on"},
        {"auto", EffectsMode::Auto, 1, CursorMode::Auto, 1, "auto"},
        {"", EffectsMode::Auto, 1, CursorMode::Auto, 1, "auto"},
        {"On", EffectsMode::Auto, 1, CursorMode::Auto, 1, "auto"},
    };
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    MakeContext();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WritePlayerSettings(*anna, std::string("<Effects>") + c.stored + "</Effects><CustomCursor>" +
                                       c.stored + "</CustomCursor>");
        context_->ApplyFrameworkUserSettings(FrameworkUserSettings(anna));
        EXPECT_EQ(context_->GetEffectsMode(), c.effects);
        EXPECT_EQ(static_cast<int>(context_->GetEffectsMode()), c.effectsValue);
        EXPECT_EQ(context_->GetCursorMode(), c.cursor);
        EXPECT_EQ(static_cast<int>(context_->GetCursorMode()), c.cursorValue);

        // The file is emptied before storing, so the keys read back can only come from the
        // engine's state.
        WritePlayerSettings(*anna, "");
        FrameworkUserSettings settings(anna);
        context_->StoreFrameworkUserSettings(settings, false);
        EXPECT_EQ(ReadPlayerSetting(anna, "Effects"), c.storedAgain);
        EXPECT_EQ(ReadPlayerSetting(anna, "CustomCursor"), c.storedAgain);
    }
}

TEST_F(GameContextPlayerTest, VolumesAreAppliedAndAnnouncedOnlyWhenTheyChange) {
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    MakeContext();
    ASSERT_TRUE(Sound::GetInstance()->IsHardwarePresent());
    // Background already holds its default, and the test expects setting it to 0.7 to announce
    // nothing, so only Effects and Music appear below.
    ASSERT_FLOAT_EQ(Volume(SoundChannelBackground), kDefaultSoundVolume);
    VolumeRecorder recorder;
    // The subscription lasts for the test body, so every volume change from here on is recorded.
    const EventSubscription subscription(*Sound::GetInstance(), &recorder);

    WritePlayerSettings(*anna,
                        "<SoundVolume><Effects>0.2</Effects><Background>0.7</Background><Music>1</Music>"
                        "</SoundVolume>");
    context_->ApplyFrameworkUserSettings(FrameworkUserSettings(anna));
    EXPECT_FLOAT_EQ(Volume(SoundChannelEffects), 0.2f);
    EXPECT_FLOAT_EQ(Volume(SoundChannelBackground), 0.7f);
    EXPECT_FLOAT_EQ(Volume(SoundChannelMusic), 1.0f);
    EXPECT_EQ(recorder.channels, (std::vector<int>{SoundChannelEffects, SoundChannelMusic}));

    recorder.channels.clear();
    // Applying the same file again changes no volume, so nothing is announced.
    context_->ApplyFrameworkUserSettings(FrameworkUserSettings(anna));
    EXPECT_TRUE(recorder.channels.empty());

    // Background is changed directly on Sound, so the store must read the live 0.25 while keeping
    // the other channels from the earlier apply; 1.0 is written as "1".
    SetVolume(SoundChannelBackground, 0.25f);
    FrameworkUserSettings settings(anna);
    context_->StoreFrameworkUserSettings(settings, false);
    EXPECT_EQ(ReadPlayerSetting(anna, "SoundVolume/Effects"), "0.2");
    EXPECT_EQ(ReadPlayerSetting(anna, "SoundVolume/Background"), "0.25");
    EXPECT_EQ(ReadPlayerSetting(anna, "SoundVolume/Music"), "1");
}

TEST_F(GameContextPlayerTest, LeftHandedPlayFollowsTheFileAndIsStoredFromThePlayer) {
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    // The file is written before the context exists, and creating the context is expected to apply
    // it to the active player.
    WritePlayerSettings(*anna, "<LeftHanded>true</LeftHanded>");
    MakeContext();
    EXPECT_TRUE(anna->IsLeftHanded());

    // Without the key the player's flag stays as it is.
    WritePlayerSettings(*anna, "");
    context_->ApplyFrameworkUserSettings(FrameworkUserSettings(anna));
    EXPECT_TRUE(anna->IsLeftHanded());

    anna->SetLeftHanded(false);
    FrameworkUserSettings settings(anna);
    context_->StoreFrameworkUserSettings(settings, false);
    EXPECT_EQ(ReadPlayerSetting(anna, "LeftHanded"), "false");
}

TEST_F(GameContextPlayerTest, APlayerChangeStoresIntoThePreviousPlayerAndAppliesTheNewOne) {
    WriteSettings(
        "<Window><Resolutions><RangeX>800x1280</RangeX><RangeY>600x1024</RangeY></Resolutions></Window>");
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    WritePlayerSettings(*anna, "<Effects>off</Effects><CustomCursor>on</CustomCursor>");
    const RefCounterPtr<Player> bob = players.CreatePlayer("Bob");
    WritePlayerSettings(
        *bob,
        "<Fullscreen>false</Fullscreen><VideoMode>1024x768x32</VideoMode><Effects>on</Effects>"
        "<CustomCursor>off</CustomCursor><SoundVolume><Effects>0.9</Effects></SoundVolume>"
        "<LeftHanded>true</LeftHanded>");
    MakeContext();
    ASSERT_EQ(context_->GetEffectsMode(), EffectsMode::Off);
    // Both changes are made after the apply, so the store on the player change must write the live
    // state, not Anna's file.
    context_->SetEffectsMode(EffectsMode::Auto);
    SetVolume(SoundChannelBackground, 0.3f);

    // Anna gets auto, on and 0.3, plus the window she played in: fullscreen at 1280x1024x32 on the
    // primary monitor. Bob's file then sets the effects, cursor, volume, hand and a 1024x768
    // window.
    players.SetActivePlayer(bob);
    EXPECT_EQ(ReadPlayerSetting(anna, "Effects"), "auto");
    EXPECT_EQ(ReadPlayerSetting(anna, "CustomCursor"), "on");
    EXPECT_EQ(ReadPlayerSetting(anna, "SoundVolume/Background"), "0.3");
    EXPECT_EQ(ReadPlayerSetting(anna, "Fullscreen"), "true");
    EXPECT_EQ(ReadPlayerSetting(anna, "MonitorId"), "Primary");
    EXPECT_EQ(ReadPlayerSetting(anna, "VideoMode"), "1280x1024x32");
    EXPECT_EQ(context_->GetEffectsMode(), EffectsMode::On);
    EXPECT_EQ(context_->GetCursorMode(), CursorMode::Off);
    EXPECT_FLOAT_EQ(Volume(SoundChannelEffects), 0.9f);
    EXPECT_TRUE(bob->IsLeftHanded());
    EXPECT_FALSE(context_->GetWindow()->IsFullScreen());
    EXPECT_EQ(context_->GetWindow()->GetVideoMode(), (VideoMode{1024, 768, 32}));

    // The default player takes nothing: the engine keeps Bob's choices.
    players.SetActivePlayer(players.GetDefaultPlayer());
    EXPECT_EQ(ReadPlayerSetting(bob, "Fullscreen"), "false");
    EXPECT_EQ(ReadPlayerSetting(bob, "VideoMode"), "1024x768x32");
    EXPECT_EQ(context_->GetEffectsMode(), EffectsMode::On);
    // The default player gets no file written, which is why Bob's choices stay with the engine.
    EXPECT_FALSE(HasPlayerFile(*players.GetDefaultPlayer()));
}

// The first player inherits what was chosen while playing as the default
// player; every later one starts from the defaults, in the data's window mode.
TEST_F(GameContextPlayerTest, ANewPlayerStartsWithTheCurrentChoicesOnlyWhenItIsTheFirst) {
    PlayerManager& players = *PlayerManager::GetInstance();
    // The data's window mode is not fullscreen, which is what a later player starts from.
    WriteSettings("<Window><Fullscreen>false</Fullscreen></Window>");
    WritePlayerSettings(*players.GetDefaultPlayer(),
                        "<Effects>off</Effects><TutorialSeen>true</TutorialSeen>");
    MakeContext();
    SetVolume(SoundChannelMusic, 0.1f);

    // The first player copies the default player's file, even a key like TutorialSeen, together
    // with the live music volume of 0.1.
    const RefCounterPtr<Player> first = players.CreatePlayer("Anna");
    EXPECT_EQ(ReadPlayerSetting(first, "TutorialSeen"), "true");
    EXPECT_EQ(ReadPlayerSetting(first, "Effects"), "off");
    EXPECT_EQ(ReadPlayerSetting(first, "Fullscreen"), "false");
    EXPECT_EQ(ReadPlayerSetting(first, "SoundVolume/Music"), "0.1");

    // A later player starts from the defaults: no TutorialSeen, auto modes and 0.7 on every
    // channel.
    const RefCounterPtr<Player> second = players.CreatePlayer("Bob");
    EXPECT_EQ(ReadPlayerSetting(second, "TutorialSeen"), "");
    EXPECT_EQ(ReadPlayerSetting(second, "Fullscreen"), "false");
    EXPECT_EQ(ReadPlayerSetting(second, "Effects"), "auto");
    EXPECT_EQ(ReadPlayerSetting(second, "CustomCursor"), "auto");
    for (const char* channel : {"Effects", "Background", "Music"}) {
        EXPECT_EQ(ReadPlayerSetting(second, std::string("SoundVolume/") + channel), "0.7") << channel;
    }
    EXPECT_EQ(ReadPlayerSetting(second, "MonitorId"), "Primary");
    EXPECT_FALSE(ReadPlayerSetting(second, "VideoMode").empty());
    // Creating a player leaves the engine as it was.
    EXPECT_EQ(context_->GetEffectsMode(), EffectsMode::Off);
    EXPECT_FLOAT_EQ(Volume(SoundChannelMusic), 0.1f);
}

TEST_F(GameContextPlayerTest, APlayerWithANullIdGetsNothingWritten) {
    MakeContext();
    // A default-constructed Guid gives the player a null id.
    const RefCounterPtr<Player> nobody = MakeRef<Player>(Guid(), "Nobody");
    CapturingLogBackend log;
    // The handler is called directly with the manager and the player, and must write no file and
    // log no warning.
    context_->OnPlayerCreated(*PlayerManager::GetInstance(), nobody);
    EXPECT_FALSE(HasPlayerFile(*nobody));
    EXPECT_TRUE(testing::Messages(log, LogSeverityWarning).empty());
}

// A player whose data folder cannot be written: its place is taken by a file.
void BreakPlayerFolder(const Player& player) {
    // Writing a file where the folder was, with its parent present, makes any later write inside
    // that folder fail.
    std::filesystem::remove_all(GetPlayerFolderPath(player));
    std::filesystem::create_directories(std::filesystem::path(GetPlayerFolderPath(player)).parent_path());
    testing::WriteFileText(GetPlayerFolderPath(player), "not a folder");
}

TEST_F(GameContextPlayerTest, AFailedStoreIsLoggedAndTheChangeGoesOn) {
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    const RefCounterPtr<Player> bob = players.CreatePlayer("Bob");
    WritePlayerSettings(*bob, "<Effects>off</Effects>");
    MakeContext();
    BreakPlayerFolder(*anna);
    CapturingLogBackend log;

    // Storing into Anna fails, yet Bob's settings must still be applied.
    ASSERT_NO_THROW(players.SetActivePlayer(bob));
    EXPECT_EQ(context_->GetEffectsMode(), EffectsMode::Off);
    const std::vector<std::string> warnings = testing::Messages(log, LogSeverityWarning);
    ASSERT_EQ(warnings.size(), 1u);
    // Only the prefix is checked, since the rest of the message carries the underlying failure
    // text.
    EXPECT_TRUE(warnings[0].starts_with("The framework settings of player \"Anna\" were not stored: "))
        << warnings[0];
}

TEST_F(GameContextPlayerTest, SavingStoresTheCurrentChoicesForTheActivePlayerAndNeverThrows) {
    const RefCounterPtr<Player> anna = MakeActivePlayer("Anna");
    // A later player: the saving writes the current state, never the defaults.
    PlayerManager::GetInstance()->CreatePlayer("Bob");
    MakeContext();
    context_->SetEffectsMode(EffectsMode::Off);
    context_->SetCursorMode(CursorMode::On);
    SetVolume(SoundChannelEffects, 0.5f);

    // The save targets the active player, Anna, with the values set just above.
    SaveFrameworkUserSettings(*context_);
    EXPECT_EQ(ReadPlayerSetting(anna, "Effects"), "off");
    EXPECT_EQ(ReadPlayerSetting(anna, "CustomCursor"), "on");
    EXPECT_EQ(ReadPlayerSetting(anna, "SoundVolume/Effects"), "0.5");

    BreakPlayerFolder(*anna);
    CapturingLogBackend log;
    // The failing save must not throw and must log one warning, whose prefix differs from the
    // player-change warning.
    ASSERT_NO_THROW(SaveFrameworkUserSettings(*context_));
    const std::vector<std::string> warnings = testing::Messages(log, LogSeverityWarning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("The framework settings were not saved: ")) << warnings[0];
}

}  // namespace
}  // namespace kol
