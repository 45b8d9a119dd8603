/*
 * Adds the debug reload for the time the game runs. The constructor subscribes to the window's
 * keyboard relay and to the context's events. F5 with the debug switch, or a reload request from
 * the context, goes to Reload. Reload pauses the context, clears the resource cache, reloads the
 * settings and the screens, and unpauses even after an exception has been shown.
 */
#include "engine/run/GameEngineCore.h"

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"

namespace kol {

GameEngineCore::GameEngineCore(const RefCounterPtr<GameContext>& context,
                               const RefCounterPtr<ScreenManager>& screenManager)
    : context_(context),
      screenManager_(screenManager),
      keyboardSubscription_(context->GetWindow()->GetKeyboardRelay(), this),
      contextSubscription_(*context, this) {}

GameEngineCore::~GameEngineCore() {
    // Both subscriptions end before the screens are released, so no reload can start while they
    // go.
    keyboardSubscription_.Reset();
    contextSubscription_.Reset();
    screenManager_->ReleaseScreens();
}

void GameEngineCore::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyF5 && IsDebugSwitchOn()) {
        // Holding Ctrl keeps the graphics during the reload.
        Reload(sender != nullptr && sender->IsKeyDown(kKeyControl));
    }
}

void GameEngineCore::OnReloadRequested(GameContext& /*context*/, bool keepGraphics) {
    Reload(keepGraphics);
}

void GameEngineCore::Reload(bool keepGraphics) {
    context_->SetPaused(true);
    try {
        ResourceLoader::GetInstance()->ClearCache();
        context_->ReloadSettings(keepGraphics);
        screenManager_->ReloadScreens();
    } catch (const Exception& error) {
        error.Show();
    }
    context_->SetPaused(false);
}

}  // namespace kol
