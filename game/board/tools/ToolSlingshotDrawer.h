#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/ExclusiveSinkGrab.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/GestureScreen.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/WindowEventSink.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/tools/SlingDrawer.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The Slingshot tool on the board: the symbol of the target cell is taken off
// the board into a sling standing on that cell; the player pulls it back with
// the pointer and lets go, and the ball flies off, hitting every symbol it
// passes until it has left the bottom of the screen.
//
// While the player aims, the drawer alone hears the window's keyboard, mouse
// and touch input, and the game state's tool drag flag is set. A mouse button
// let go, a touch ended or Escape shoot; so do the window losing the focus and
// the screen going inactive or closing, so that no screen is left without input.
// The input and the target cell are given back once the ball flies free, and
// at the latest when the drawer goes.
//
// The shot advances in fixed steps of kStepTime, each followed by the hit
// test, so that its path and the cells it hits are the same at any frame rate.
// A cell is hit when its centre lies within "DestroyTolerance" cells
// ("UpgradeDestroyTolerance" upgraded; default 1) of the ball, both from
// "project/Game/Tools/Slingshot". Sounds: "tool_5_normal", "tool_5_upgrade" at
// the drop; the sling's own (SlingDrawer).
class ToolSlingshotDrawer : public CellDrawer,
                            public kol::KeyboardInputEventSink,
                            public kol::MouseInputEventSink,
                            public kol::TouchInputEventSink,
                            public kol::WindowEventSink,
                            public kol::ScreenActivationEventSink {
public:
    static constexpr int kFieldLayer = 7;
    static constexpr const char* kSettingsPath = "project/Game/Tools/Slingshot";
    static constexpr float kStepTime = 1.0f / 240.0f;

    // A drawer when the cell is a tool target that holds neither the building
    // stone nor a chain, else null (the drop is refused).
    static kol::RefCounterPtr<ToolSlingshotDrawer> Create(const kol::RefCounterPtr<FieldDrawContext>& context,
                                                          const kol::RefCounterPtr<GameState>& gameState,
                                                          const CellPosition& cell, bool upgraded);

    ToolSlingshotDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                        const kol::RefCounterPtr<GameState>& gameState, const CellPosition& cell,
                        bool upgraded);
    ~ToolSlingshotDrawer() override;

    // False once the ball has left the bottom of the screen, or at once when
    // the cell had no ball to take.
    bool Update(float dt) override;
    void Draw() override;

    // Lets the ball go, as the player's release does; nothing after the first.
    void Shoot();

    bool HasInput() const { return hasInput_; }
    float GetDestroyTolerance() const { return destroyTolerance_; }
    const kol::RefCounterPtr<SlingDrawer>& GetSling() const { return sling_; }
    // The ball's centre in cells from the top-left of the grid (fractions).
    kol::FloatPoint GetBallCell() const;

    void OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnActivityChanged(kol::Window* sender) override;
    void OnScreenDeactivated(kol::Screen* screen) override;

private:
    void TakeBall();
    void TakeInput();
    // Gives the window's input back to the screens and clears the drag flag.
    void GiveBackInput();
    void GiveBackCell();
    void PlaceSling();
    kol::FloatPoint PointerInWorld() const;
    // Runs the shot's fixed steps that the time carried over allows; false once it has ended.
    bool RunShot(float dt);
    void HitCellsAroundBall();

    kol::RefCounterPtr<GameState> gameState_;
    CellPosition cell_;
    kol::RefCounterPtr<Cell> heldCell_;
    float destroyTolerance_ = 1.0f;
    kol::RefCounterPtr<SlingDrawer> sling_;
    bool upgraded_ = false;
    bool hasInput_ = false;
    // Time not yet simulated, less than a step.
    float carriedTime_ = 0.0f;
    kol::EventSubscription windowSubscription_;
    kol::EventSubscription activationSubscription_;
    kol::ExclusiveSinkGrab keyboardGrab_;
    kol::ExclusiveSinkGrab mouseGrab_;
    kol::ExclusiveSinkGrab touchGrab_;
};

}  // namespace Ombrion
