#pragma once

#include "engine/core/app/PersistLocaleSentry.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ScreenManager.h"

namespace kol {

// The engine's part while the game runs: the debug reload of all data (F5
// with the "debug" switch, Ctrl+F5 keeping the graphics, or a reload asked
// through the context), and the players' stored languages. Going, it lets go
// of the screen manager's screens. Main thread.
class GameEngineCore : public KeyboardInputEventSink, public GameContextEventSink {
public:
    GameEngineCore(const RefCounterPtr<GameContext>& context,
                   const RefCounterPtr<ScreenManager>& screenManager);
    ~GameEngineCore() override;
    GameEngineCore(const GameEngineCore&) = delete;
    GameEngineCore& operator=(const GameEngineCore&) = delete;

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnReloadRequested(GameContext& context, bool keepGraphics) override;

private:
    // Reloads the settings and the screens with the context paused; an engine
    // exception is shown and the game goes on.
    void Reload(bool keepGraphics);

    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> screenManager_;
    PersistLocaleSentry localeSentry_;
    EventSubscription keyboardSubscription_;
    EventSubscription contextSubscription_;
};

}  // namespace kol
