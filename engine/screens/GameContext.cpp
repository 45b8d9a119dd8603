#include "engine/screens/GameContext.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/app/Locale.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/media/Sound.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/ResolutionRules.h"
#include "engine/render/RendererFactory.h"
#include "host/win/Types.h"

namespace kol {

namespace {

constexpr const char* kSettingsPath = "framework/GameContext";

// The resolution rules of the settings' window keys; the colour depth defaults
// to the monitor's, the art's size is the game world's.
ResolutionRules ReadResolutionRules(const SettingsNode& settings, const Monitor& monitor) {
    const int32_t colorBits = settings.GetInt("Window/ColorBits", monitor.GetCurrentMode().colorBits);
    ResolutionRules rules = ParseResolutionSettings(
        settings.GetString("Window/Resolutions/RangeX"), settings.GetString("Window/Resolutions/RangeY"),
        settings.GetString("Window/Resolutions/FixedModes"), colorBits);
    rules.artSize = IntSize{static_cast<int32_t>(settings.GetFloat("GameWorld/Width", 1024.0f)),
                            static_cast<int32_t>(settings.GetFloat("GameWorld/Height", 768.0f))};
    return rules;
}

// Only a window for OpenGL loads the system's OpenGL driver. One made for OpenGL still
// shows the Direct3D 8 renderer's frames when OpenGL cannot be used after all.
host::win::WindowGraphics ChooseWindowGraphics(const std::set<int>& rendererOptions) {
    return rendererOptions.contains(kRendererOptionOpenGL) ? host::win::WindowGraphics::OpenGL
                                                           : host::win::WindowGraphics::Frames;
}

std::set<int> ReadRendererOptions(const SettingsNode& settings) {
    std::set<int> options;
    if (settings.GetBool("Renderer/UseGL", false)) {
        options.insert(kRendererOptionOpenGL);
    }
    if (settings.GetBool("Renderer/AllowSoftwareGL", false)) {
        options.insert(kRendererOptionSoftwareOpenGL);
    }
    if (settings.GetBool("Renderer/MultiThreadSafe{ff}", false)) {
        options.insert(kRendererOptionThreadSafe);
    }
    return options;
}

bool IsDefaultPlayer(const Player& player) {
    return player.GetId().IsNull();
}

// The devices of the engine run's context; they keep no state.
GameContextDevices& GetDesktopDevices() {
    static DesktopDevices devices;
    return devices;
}

}  // namespace

EffectsMode EffectsModeFromSetting(ThreeStateMode setting) {
    switch (setting) {
        case ThreeStateMode::Off:
            return EffectsMode::Off;
        case ThreeStateMode::On:
            return EffectsMode::On;
        default:
            return EffectsMode::Auto;
    }
}

ThreeStateMode EffectsModeToSetting(EffectsMode mode) {
    switch (mode) {
        case EffectsMode::Off:
            return ThreeStateMode::Off;
        case EffectsMode::On:
            return ThreeStateMode::On;
        default:
            return ThreeStateMode::Auto;
    }
}

CursorMode CursorModeFromSetting(ThreeStateMode setting) {
    return static_cast<CursorMode>(setting);
}

ThreeStateMode CursorModeToSetting(CursorMode mode) {
    return static_cast<ThreeStateMode>(mode);
}

GameContext::GameContext() : GameContext(GetDesktopDevices()) {}

GameContext::GameContext(GameContextDevices& devices) {
    const RefCounterPtr<SettingsNode> settings = GetSettings(kSettingsPath);
    bool userSettingsReset = false;
    const FrameworkUserSettings userSettings =
        FrameworkUserSettings::Create(PlayerManager::GetInstance()->GetActivePlayer(), &userSettingsReset);
    CheckPlayerData(userSettingsReset);
    const std::set<int> rendererOptions = devices.CheckRendererOptions(ReadRendererOptions(*settings));
    CreateWindow(devices, *settings, userSettings, ChooseWindowGraphics(rendererOptions));
    CreateRenderer(devices, *settings, rendererOptions);
    UpdateWindowTitle();
    CreateSound();
    ApplySoundSwitch(*settings);
    CreateWorldProjection(*settings);
    limitFrameRate_ = settings->GetBool("Renderer/LimitFrameRate", false);
    ApplyFrameworkUserSettings(userSettings);
    CreateGraphics();
    localeSubscription_ = EventSubscription(Locale::GetInstance()->GetListeners(), this);
    playerSubscription_ = EventSubscription(*PlayerManager::GetInstance(), this);
}

GameContext::~GameContext() {
    localeSubscription_.Reset();
    playerSubscription_.Reset();
    graphicCache_.Reset();
    screenMusic_.reset();
    fontManager_.Reset();
    renderer_.Reset();
    windowModeController_.Reset();
    worldProjection_.Reset();
}

// An unreadable player file counts before a damaged list.
void GameContext::CheckPlayerData(bool userSettingsReset) {
    if (PlayerManager::GetInstance()->IsPlayerListDamaged()) {
        startupProblem_ = StartupProblem::PlayerListDamaged;
    }
    if (userSettingsReset) {
        startupProblem_ = StartupProblem::PlayerSettingsUnreadable;
    }
}

void GameContext::CreateWindow(GameContextDevices& devices, const SettingsNode& settings,
                               const FrameworkUserSettings& userSettings,
                               host::win::WindowGraphics graphics) {
    const RefCounterPtr<Monitor> monitor = userSettings.GetMonitor();
    VideoMode preferredMode;
    userSettings.GetVideoMode(preferredMode);
    defaultFullScreen_ = settings.GetBool("Window/Fullscreen", true);
    const bool fullScreen = userSettings.GetFullscreen(defaultFullScreen_);
    windowModeController_ = MakeRef<WindowModeController>(
        ReadResolutionRules(settings, *monitor), preferredMode, *monitor, fullScreen,
        settings.GetBool("Window/CooperativeMode", false),
        [&devices, graphics](Monitor& on, const VideoMode& mode, bool full, bool cooperative) {
            return devices.CreateWindow(on, mode, full, cooperative, graphics);
        });
    GetWindow()->GetAccelerometerInput().SetUpdateInterval(
        settings.GetFloat("Window/AccelerometerUpdateInterval", 0.5f));
}

void GameContext::CreateRenderer(GameContextDevices& devices, const SettingsNode& settings,
                                 const std::set<int>& options) {
    renderer_ = devices.CreateRenderer(GetWindow(), options);
    renderer_->SetVerticalSync(settings.GetBool("Renderer/VerticalSync", false));
}

void GameContext::UpdateWindowTitle() {
    std::string title = FormatGameTitle();
    if (IsDebugSwitchOn()) {
        title += " (Debug, " + renderer_->GetName() + ")";
    }
    GetWindow()->SetTitle(title);
}

void GameContext::CreateSound() {
    sound_ = Sound::GetInstance();
    screenMusic_ = std::make_unique<ScreenMusic>(MakeRef<CadiSoundEngine>(GetWindow()));
}

void GameContext::ApplySoundSwitch(const SettingsNode& settings) {
    sound_->SetSoundOn(!settings.GetBool("Sound/Disable", false));
}

void GameContext::CreateWorldProjection(SettingsNode& settings) {
    RefCounterPtr<SettingsNode> world;
    if (!settings.GetChild("GameWorld", false, world)) {
        world = MakeRef<SettingsNode>();
    }
    worldProjection_ = MakeRef<WorldProjection>(*world);
    renderer_->SetWorldProjection(worldProjection_);
}

void GameContext::CreateGraphics() {
    fontManager_ = MakeRef<impl::BitmapFontImplManager>(renderer_);
    graphicCache_ = MakeRef<GraphicCache>(renderer_);
}

void GameContext::ClearCursorManager(const impl::CursorManagerImpl* manager) {
    if (cursorManager_ == manager) {
        cursorManager_ = nullptr;
    }
}

void GameContext::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    for (const RefCounterPtr<RendererClock>& clock : renderer_->GetClocks()) {
        if (paused) {
            clock->delta = 0.0f;
            ++clock->pauseCount;
            clock->skip = true;
        } else {
            clock->pauseCount = std::max(0, clock->pauseCount - 1);
        }
    }
    GetDebugLog(LogSeverityInfo) << (paused ? "Game paused." : "Game resumed.");
}

void GameContext::ReloadSettings(bool keepGraphics) {
    const RefCounterPtr<SettingsNode> settings = GetSettings(kSettingsPath);
    const RefCounterPtr<Monitor> monitor = Desktop::GetInstance()->GetWindowMonitor(*GetWindow());
    windowModeController_->SetResolutionRules(ReadResolutionRules(*settings, *monitor));
    renderer_->SetVerticalSync(settings->GetBool("Renderer/VerticalSync", false));
    if (!keepGraphics) {
        CreateGraphics();
    }
    CreateWorldProjection(*settings);
    limitFrameRate_ = settings->GetBool("Renderer/LimitFrameRate", false);
    defaultFullScreen_ = settings->GetBool("Window/Fullscreen", true);
    ApplySoundSwitch(*settings);
}

void GameContext::ApplyFrameworkUserSettings(const FrameworkUserSettings& settings) {
    settings.ApplyWindowMode(*windowModeController_);
    cursorMode_ = CursorModeFromSetting(settings.GetCustomCursor());
    for (int32_t channel = 0; channel < kSoundChannelCount; ++channel) {
        sound_->SetChannelFactor(0, channel, settings.GetSoundVolume(channel));
    }
    Player& player = *settings.GetPlayer();
    player.SetLeftHanded(settings.GetLeftHanded(player.IsLeftHanded()));
    effectsMode_ = EffectsModeFromSetting(settings.GetEffects());
}

void GameContext::StoreFrameworkUserSettings(FrameworkUserSettings& settings, bool writeDefaults) {
    PlayerManager& players = *PlayerManager::GetInstance();
    const RefCounterPtr<Player>& active = players.GetActivePlayer();
    // The first real player inherits what was chosen while playing as the default player.
    if (writeDefaults && IsDefaultPlayer(*active) && players.GetPlayers().size() <= 1) {
        FrameworkUserSettings(active).GetDataFile().GetRoot()->CopyContentTo(
            *settings.GetDataFile().GetRoot());
    }
    const bool defaults = writeDefaults && players.GetHighestPlayerCount() != 0;
    settings.StoreWindowMode(*windowModeController_);
    // A new player starts in the window mode the data choose.
    if (defaults) {
        settings.SetFullscreen(defaultFullScreen_);
    }
    settings.SetEffects(defaults ? ThreeStateMode::Auto : EffectsModeToSetting(effectsMode_));
    settings.SetCustomCursor(defaults ? ThreeStateMode::Auto : CursorModeToSetting(cursorMode_));
    for (int32_t channel = 0; channel < kSoundChannelCount; ++channel) {
        settings.SetSoundVolume(channel,
                                defaults ? kDefaultSoundVolume : sound_->GetChannelFactor(0, channel));
    }
    settings.SetLeftHanded(settings.GetPlayer()->IsLeftHanded());
    settings.Save();
}

void GameContext::OnLanguageChanged(Locale& /*locale*/, bool temporary) {
    if (!temporary) {
        UpdateWindowTitle();
    }
}

void GameContext::OnActivePlayerChanged(PlayerManager& manager, const RefCounterPtr<Player>& previous) {
    if (previous) {
        StoreIntoPlayer(previous, false);
    }
    const RefCounterPtr<Player>& active = manager.GetActivePlayer();
    if (!IsDefaultPlayer(*active)) {
        ApplyFrameworkUserSettings(FrameworkUserSettings::Create(active));
    }
}

void GameContext::OnPlayerCreated(PlayerManager& /*manager*/, const RefCounterPtr<Player>& player) {
    if (!IsDefaultPlayer(*player)) {
        StoreIntoPlayer(player, true);
    }
}

void GameContext::StoreIntoPlayer(const RefCounterPtr<Player>& player, bool writeDefaults) {
    try {
        FrameworkUserSettings settings = FrameworkUserSettings::Create(player);
        StoreFrameworkUserSettings(settings, writeDefaults);
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityWarning) << "The framework settings of player \"" << player->GetName()
                                        << "\" were not stored: " << error.GetMessage();
    }
}

void SaveFrameworkUserSettings(GameContext& context) {
    try {
        FrameworkUserSettings settings =
            FrameworkUserSettings::Create(PlayerManager::GetInstance()->GetActivePlayer());
        context.StoreFrameworkUserSettings(settings, false);
    } catch (const Exception& error) {
        GetDebugLog(LogSeverityWarning) << "The framework settings were not saved: " << error.GetMessage();
    }
}

}  // namespace kol
