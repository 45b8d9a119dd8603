#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/app/LocaleEventSink.h"
#include "engine/core/app/PlayerManagerEventSink.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/GraphicCache.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/RendererSource.h"
#include "engine/media/ScreenMusic.h"
#include "engine/media/Sound.h"
#include "engine/platform/FrameworkUserSettings.h"
#include "engine/platform/InputAllowList.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowModeController.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/Renderer.h"
#include "engine/screens/CursorManager.h"
#include "engine/screens/GameContextDevices.h"

namespace kol {

class GameContext;

// What went wrong with the players' data at start-up; the engine run reports it
// once the screens exist.
enum class StartupProblem : int32_t {
    None = 0,
    // The active player's "framework" file could not be read; it was replaced by an empty one.
    PlayerSettingsUnreadable = 1,
    // The player list or one of its entries could not be read.
    PlayerListDamaged = 2,
};

// Whether effects marked optional are shown. Note the order: the player's stored
// "Effects" (ThreeStateMode) counts the other way round.
enum class EffectsMode : int32_t {
    On = 0,
    Auto = 1,
    Off = 2,
};

// Whether the drawn cursors are used; the same order as the stored "CustomCursor".
enum class CursorMode : int32_t {
    Off = 0,  // the system cursor only
    Auto = 1,
    On = 2,
};

// The player's stored three-state value as the context's mode, and back.
EffectsMode EffectsModeFromSetting(ThreeStateMode setting);
ThreeStateMode EffectsModeToSetting(EffectsMode mode);
CursorMode CursorModeFromSetting(ThreeStateMode setting);
ThreeStateMode CursorModeToSetting(CursorMode mode);

// The requests that others make through the context: the screen manager runs
// a main-loop step or pumps the window messages, the engine run reloads. The
// context's own operations never fire them.
class GameContextEventSink {
public:
    virtual ~GameContextEventSink() = default;

    // Run one step of the main loop (update and draw) of the given length.
    virtual void OnStepRequested(GameContext& /*context*/, float /*seconds*/) {}
    virtual void OnPumpRequested(GameContext& /*context*/) {}
    // Reload the screens' data; with keepGraphics the textures and fonts stay.
    virtual void OnReloadRequested(GameContext& /*context*/, bool /*keepGraphics*/) {}
};

// The running application's shared ground, one per engine run: the window
// (through the window-mode controller), the renderer, the graphic cache, the
// bitmap-font manager, the world projection and the sound (the sound-event
// engine behind the screen music); the running flag every main-loop run
// watches, the frame-rate limit, the pause state, and the effects and cursor
// modes. It reads the settings section "framework/GameContext" and applies
// the active player's stored framework settings, and follows player changes.
//
// The engine run owns it through a counted reference; every screen keeps one.
// Main thread only.
class GameContext : public RefCounter,
                    public EventSourceT<GameContextEventSink>,
                    public RendererSource,
                    public InputAllowListOwner,
                    public LocaleEventSink,
                    public PlayerManagerEventSink {
public:
    // The engine run's context: a window of the desktop and the renderer of
    // the renderer factory. Throws what a step throws (no window, no renderer,
    // no "xml/sfx").
    GameContext();
    // The same steps with the window and renderer of the given devices, which
    // are used only while the constructor runs.
    explicit GameContext(GameContextDevices& devices);
    ~GameContext() override;
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    StartupProblem GetStartupProblem() const { return startupProblem_; }

    WindowModeController& GetWindowModeController() const { return *windowModeController_; }
    const RefCounterPtr<Window>& GetWindow() const { return windowModeController_->GetWindow(); }
    const RefCounterPtr<Renderer>& GetRenderer() const override { return renderer_; }
    const RefCounterPtr<WorldProjection>& GetWorldProjection() const { return worldProjection_; }
    const RefCounterPtr<GraphicCache>& GetGraphicCache() const { return graphicCache_; }
    const RefCounterPtr<impl::BitmapFontImplManager>& GetFontManager() const { return fontManager_; }
    ScreenMusic& GetScreenMusic() const { return *screenMusic_; }
    CadiSoundEngine& GetSoundEngine() const { return screenMusic_->GetEngine(); }
    // The sound device with its switch and volume channels.
    Sound& GetSound() const { return *sound_; }

    // The cursor screen registers itself while it lives; none at first.
    impl::CursorManagerImpl* GetCursorManager() const { return cursorManager_; }
    void SetCursorManager(impl::CursorManagerImpl* manager) { cursorManager_ = manager; }
    // Clears the pointer only while it still names the manager.
    void ClearCursorManager(const impl::CursorManagerImpl* manager);

    CursorMode GetCursorMode() const { return cursorMode_; }
    void SetCursorMode(CursorMode mode) { cursorMode_ = mode; }
    EffectsMode GetEffectsMode() const { return effectsMode_; }
    void SetEffectsMode(EffectsMode mode) { effectsMode_ = mode; }

    // True from construction; every main-loop run ends once it is false.
    bool IsRunning() const { return running_; }
    void SetRunning(bool running) { running_ = running; }
    // "Renderer/LimitFrameRate": screen loops sleep out the rest of 1/60 s.
    bool IsFrameRateLimited() const { return limitFrameRate_; }

    // The screens' input allow-list, owned by this context; off at first.
    InputAllowList& GetInputAllowList() { return inputAllowList_; }
    const InputAllowList& GetInputAllowList() const { return inputAllowList_; }
    // While set, the allow-list lets every object through.
    bool IsPassingAllInput() const override { return passingAllInput_; }
    void SetPassingAllInput(bool passAll) { passingAllInput_ = passAll; }

    bool IsPaused() const { return paused_; }
    // Stops (or lets run again) every clock of the renderer and logs "Game
    // paused." or "Game resumed."; nothing when the state stays.
    void SetPaused(bool paused);

    // Reads "framework/GameContext" again: the resolution rules, the vertical
    // sync, the world projection, the frame-rate limit and the sound switch;
    // unless graphics are kept, a new graphic cache and font manager.
    void ReloadSettings(bool keepGraphics);

    // Puts the player's stored choices into effect: the window mode, the
    // cursor mode, the channel volumes, left-handed play, the effects mode.
    void ApplyFrameworkUserSettings(const FrameworkUserSettings& settings);
    // Stores the engine's current choices into the settings and saves the
    // player's file (throws kol::Exception when that fails). With
    // writeDefaults, a player made after the first one gets the defaults
    // (full screen, automatic cursor and effects, volumes 0.7) in place of
    // the current state.
    void StoreFrameworkUserSettings(FrameworkUserSettings& settings, bool writeDefaults);

    // A lasting language change gives the window its title in the new language.
    void OnLanguageChanged(Locale& locale, bool temporary) override;
    // The player who stops being active keeps the current choices; the new
    // one's are applied unless it is the default player.
    void OnActivePlayerChanged(PlayerManager& manager, const RefCounterPtr<Player>& previous) override;
    // A new player starts with the current choices (or the defaults).
    void OnPlayerCreated(PlayerManager& manager, const RefCounterPtr<Player>& player) override;

private:
    void CheckPlayerData(bool userSettingsReset);
    void CreateWindow(GameContextDevices& devices, const SettingsNode& settings,
                      const FrameworkUserSettings& userSettings, host::win::WindowGraphics graphics);
    void CreateRenderer(GameContextDevices& devices, const SettingsNode& settings,
                        const std::set<int>& options);
    void UpdateWindowTitle();
    void CreateSound();
    void ApplySoundSwitch(const SettingsNode& settings);
    void CreateWorldProjection(SettingsNode& settings);
    void CreateGraphics();
    // Stores into the player's file; a failure is logged and swallowed.
    void StoreIntoPlayer(const RefCounterPtr<Player>& player, bool writeDefaults);

    StartupProblem startupProblem_ = StartupProblem::None;
    RefCounterPtr<WorldProjection> worldProjection_;
    RefCounterPtr<WindowModeController> windowModeController_;
    RefCounterPtr<Renderer> renderer_;
    RefCounterPtr<GraphicCache> graphicCache_;
    // The process's sound device, which outlives every context.
    Sound* sound_ = nullptr;
    std::unique_ptr<ScreenMusic> screenMusic_;
    RefCounterPtr<impl::BitmapFontImplManager> fontManager_;
    impl::CursorManagerImpl* cursorManager_ = nullptr;
    CursorMode cursorMode_ = CursorMode::Auto;
    bool running_ = true;
    bool limitFrameRate_ = false;
    // "Window/Fullscreen": the window mode a new player starts in.
    bool defaultFullScreen_ = true;
    bool paused_ = false;
    EffectsMode effectsMode_ = EffectsMode::Auto;
    InputAllowList inputAllowList_{this, false, {}};
    bool passingAllInput_ = false;
    EventSubscription localeSubscription_;
    EventSubscription playerSubscription_;
};

// Stores the current choices into the active player's "framework" file; a
// failure is logged and swallowed. The engine run calls it when it ends, the
// settings screen after a change.
void SaveFrameworkUserSettings(GameContext& context);

}  // namespace kol
