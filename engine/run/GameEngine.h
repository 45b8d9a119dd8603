#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/run/Game.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/GameContextDevices.h"
#include "engine/stdscreens/ScreenManager.h"

namespace kol {

// The run's result when an engine exception ended it.
inline constexpr int32_t kEngineErrorResult = 2;

// The engine's whole life between the program's entry and the shut-down of
// the run-time services: it reads the start-up settings, starts the crash
// monitor, makes the game context and the screen manager, reports damaged
// player data, lets the factory make the game and runs it, and shuts down in
// order. While the game runs it answers the window's close, maximise,
// activity and About requests and Alt+Enter. Lives on the stack of the run;
// main thread only.
class GameEngine : public WindowEventSink, public KeyboardInputEventSink {
public:
    // Keeps the version for the run, runs the engine under the fault guard
    // (SafeRunner::Run) on the desktop's window, logs "Game safe run
    // finished." and, unless another instance took over, opens the exit
    // address when one is set. Answers the run's result (Run).
    static int32_t RunGame(GameFactory& factory, GameVersion version);
    // The same with the context's window and renderer from the devices.
    static int32_t RunGame(GameFactory& factory, GameVersion version, GameContextDevices& devices);
    // The version given to the running RunGame.
    static GameVersion GetGameVersion();

    // "Company" (which 0, default "CompanyNotSet") or "Project" (which 1,
    // default "ProjectNameNotSet") of the engine settings; anything else is
    // empty. Names the application data folder, so a name that is empty, "."
    // or "..", or holds "/" or a control character, gives the default.
    static std::string GetCompanyOrProjectName(int which);

    explicit GameEngine(GameContextDevices& devices);
    ~GameEngine() override;
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // Starts up, runs the game and shuts down. Answers the game's result; 0
    // when another instance runs (nothing is started then) or the player quit
    // during a load; kEngineErrorResult after an engine exception, which is
    // shown to the user.
    int32_t Run(GameFactory& factory);
    // Whether Run found another instance and handed over to it.
    bool HandedOver() const { return handedOver_; }

    void OnCloseRequest(Window* sender, bool close) override;
    void OnMaximizeRequest(Window* sender) override;
    void OnActivityChanged(Window* sender) override;
    void OnMinimizeChanged(Window* sender) override;
    void OnAboutRequested(Window* sender) override;
    // Alt with either Enter toggles full screen.
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;

private:
    void ReadStartupSettings();
    void CreateScreens();
    int32_t RunGameOnScreens(GameFactory& factory);
    void ReportStartupProblem();
    void ToggleWindowMode();
    void FollowWindowActivity(const Window& window);
    void Shutdown();

    GameContextDevices& devices_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> screenManager_;
    std::unique_ptr<Game> game_;
    bool handedOver_ = false;
    EventSubscription windowSubscription_;
    EventSubscription keyboardSubscription_;
};

}  // namespace kol
