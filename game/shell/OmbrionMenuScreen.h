#pragma once

#include <memory>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/ScreenAnimationPlayer.h"
#include "engine/ui/Tooltip.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The game's main menu, made once while the game loads and shown for every
// visit: the engine's menu (welcome, version line, player change, exit
// question) with an animated opening. Walls slide apart and the panels come
// in; a press during the first opening plays the rest three times as fast.
// The mode buttons show a tooltip once the opening is over, Escape asks
// before leaving, and the cheat chord with a further key asks for the cheat
// input. It closes with a command named after the pressed button, "Cheat",
// "ChangePlayer" after another player was made active, or no answer when the
// player confirmed leaving the game.
//
// Layout "framework/Screens/MainMenu": the wall sprites "WallLeftBack",
// "WallLeftFront", "WallRightBack" and "WallRightFront" with their screen
// animations "open_" and the wall's name; the animations
// "open_BottomLeftPanel" (its end ends the opening) and
// "open_AdventureButton" (its end shows the object "AdventurePE", found in
// the panels too); the mode buttons "Adventure", "Tournament" and
// "Freeplay", whose tooltips are the project texts "OtherTooltips/Menu/" and
// the button's name. The tooltip is "project/Tooltips/TooltipGame".
class OmbrionMenuScreen : public kol::MenuScreen, public kol::ScreenAnimationPlayerEventSink {
public:
    static constexpr const char* kLayoutPath = "framework/Screens/MainMenu";
    static constexpr const char* kTooltipPath = "project/Tooltips/TooltipGame";
    static constexpr float kHurriedSpeed = 3.0f;

    OmbrionMenuScreen(kol::ScreenManager& manager, const kol::RefCounterPtr<GameState>& state,
                      kol::ProgressInfo progress);
    // The menu of another layout.
    OmbrionMenuScreen(kol::ScreenManager& manager, const kol::RefCounterPtr<GameState>& state,
                      const std::string& layoutPath, kol::ProgressInfo progress);
    ~OmbrionMenuScreen() override;

    // Whether the first opening has ended; it stays so for the run.
    bool IsOpened() const { return opened_; }
    // The start-up notice waits for the end of the opening.
    bool IsReadyForNotices() override { return opened_; }

    void Reload(kol::ProgressInfo progress) override;
    void Render() override;

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnAnimationOver(kol::ScreenAnimationPlayer& player, kol::ScreenAnimation& animation) override;

    kol::ScreenAnimationPlayer& GetAnimationPlayer() const { return *animationPlayer_; }
    kol::Tooltip& GetTooltip() { return tooltip_; }
    const kol::RefCounterPtr<GameState>& GetGameState() const { return state_; }

protected:
    void OnShown() override;

private:
    void HurryOpening();
    void EndOpening();
    void RemoveWalls();
    void ShowAdventureEffect();
    // The tooltip of the object under the pointer: a mode button's text, else none.
    void ShowTooltipFor(const std::string& objectName);

    kol::RefCounterPtr<GameState> state_;
    std::unique_ptr<kol::ScreenAnimationPlayer> animationPlayer_;
    bool opened_ = false;
    kol::Tooltip tooltip_;
    kol::EventSubscription animationSubscription_;
};

}  // namespace Ombrion
