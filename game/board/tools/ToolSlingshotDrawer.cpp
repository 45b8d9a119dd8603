/*
 * Runs the slingshot from the drop, through aiming, to the shot. The constructor reads the
 * tolerance, and TakeBall moves the symbol's image into a SlingDrawer, holds the cell and grabs
 * the window's input; the constructor also sets the drag flag. Each Update keeps the sling on its
 * cell and aims it at the pointer until an input handler calls Shoot. From then on, RunShot steps
 * the sling in fixed steps; once the ball is released, every step gives back the cell and input
 * and strikes cells near the ball. GiveBackCell and GiveBackInput guard themselves, so calling
 * them again in RunShot or the destructor does nothing after the first time.
 */
#include "game/board/tools/ToolSlingshotDrawer.h"

#include <cmath>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/platform/Window.h"
#include "engine/screens/GameContext.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

// The tolerance in cells passed to GetFloat as the default for either key.
constexpr float kDefaultDestroyTolerance = 1.0f;

}  // namespace

kol::RefCounterPtr<ToolSlingshotDrawer> ToolSlingshotDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, const kol::RefCounterPtr<GameState>& gameState,
    const CellPosition& cell, bool upgraded) {
    const Field& field = context->GetField();
    if (!IsToolTarget(field, cell)) {
        return nullptr;
    }
    const Cell& target = *field.GetCell(cell);
    if (target.symbol == Symbol::BuildingStone || target.lock != 0) {
        return nullptr;
    }
    return kol::MakeRef<ToolSlingshotDrawer>(context, gameState, cell, upgraded);
}

ToolSlingshotDrawer::ToolSlingshotDrawer(const kol::RefCounterPtr<FieldDrawContext>& context,
                                         const kol::RefCounterPtr<GameState>& gameState,
                                         const CellPosition& cell, bool upgraded)
    : CellDrawer(context), gameState_(gameState), cell_(cell), upgraded_(upgraded) {
    const kol::RefCounterPtr<kol::SettingsNode> settings = kol::GetSettings(kSettingsPath);
    destroyTolerance_ = settings->GetFloat(upgraded ? "UpgradeDestroyTolerance" : "DestroyTolerance",
                                           kDefaultDestroyTolerance);
    TakeBall();
    context->GetScreen().GetContext().GetSoundEngine().Play(ToolSoundName("tool_5_", upgraded_));
    // The flag is set even when TakeBall found no ball; the destructor clears it either way.
    gameState_->SetToolDragged(true);
}

ToolSlingshotDrawer::~ToolSlingshotDrawer() {
    GiveBackCell();
    GiveBackInput();
    // The flag is cleared here as well, because GiveBackInput returns early when no input was ever
    // taken, yet the constructor set the flag.
    gameState_->SetToolDragged(false);
}

// The ball drawer of the cell hands its symbol's image to the sling; the
// symbol leaves the board without being destroyed.
void ToolSlingshotDrawer::TakeBall() {
    FieldDrawContext& context = *GetContext();
    kol::RefCounterPtr<CellDrawerBall> ball;
    // With no ball drawer or no image, sling_ stays null and nothing is taken, so Update returns
    // false on its first call.
    if (!FindBallDrawer(context.GetFieldDrawer(), cell_, ball)) {
        return;
    }
    const kol::RefCounterPtr<kol::CapableGraphic> image = ball->GetSymbolImage();
    if (!image) {
        return;
    }
    sling_ = kol::MakeRef<SlingDrawer>(GetContext(), image, upgraded_);
    // The image is already in the sling. The symbol leaves the match logic and its drawer leaves
    // the field drawer, and the emptied cell is held until the ball flies free.
    context.GetMatchLogic().RemoveSymbolAt(cell_);
    context.GetFieldDrawer().Remove(*ball);
    heldCell_ = HoldCell(cell_);
    // The sling is placed and aimed at once, so the first frame already shows it pulled toward the
    // pointer.
    PlaceSling();
    sling_->Aim(PointerInWorld());
    TakeInput();
}

void ToolSlingshotDrawer::TakeInput() {
    kol::Window& window = *GetContext()->GetScreen().GetContext().GetWindow();
    keyboardGrab_ = kol::ExclusiveSinkGrab(window.GetKeyboardRelay(), this);
    mouseGrab_ = kol::ExclusiveSinkGrab(window.GetMouseRelay(), this);
    touchGrab_ = kol::ExclusiveSinkGrab(window.GetTouchRelay(), this);
    windowSubscription_ = kol::EventSubscription(window, static_cast<kol::WindowEventSink*>(this));
    activationSubscription_ = GetContext()->GetScreen().SubscribeToActivation(*this);
    // hasInput_ is the only thing GiveBackInput checks, so it is set only after every grab and
    // subscription exists.
    hasInput_ = true;
}

void ToolSlingshotDrawer::GiveBackInput() {
    if (!hasInput_) {
        return;
    }
    // The flag is cleared first, so any later call (from RunShot each step, OnScreenDeactivated or
    // the destructor) returns at once.
    hasInput_ = false;
    windowSubscription_ = {};
    activationSubscription_ = {};
    keyboardGrab_.Reset();
    mouseGrab_.Reset();
    touchGrab_.Reset();
    gameState_->SetToolDragged(false);
}

void ToolSlingshotDrawer::GiveBackCell() {
    if (heldCell_) {
        ReleaseCell(*heldCell_);
        heldCell_ = nullptr;
    }
}

void ToolSlingshotDrawer::Shoot() {
    if (sling_) {
        sling_->Shoot();
    }
}

void ToolSlingshotDrawer::OnKeyDown(kol::KeyboardInputEventSource* /*sender*/, kol::EngineKeyCode key) {
    if (key == kol::kKeyEscape) {
        Shoot();
    }
}

void ToolSlingshotDrawer::OnMouseUp(kol::MouseInputEventSource* /*sender*/,
                                    const kol::MouseButtonEvent& /*event*/) {
    Shoot();
}

void ToolSlingshotDrawer::OnTouchEnd(kol::TouchInputEventSource* /*sender*/,
                                     const kol::TouchList& /*touches*/) {
    Shoot();
}

void ToolSlingshotDrawer::OnActivityChanged(kol::Window* sender) {
    // Only losing the focus shoots; gaining it does nothing.
    if (!sender->IsActive()) {
        Shoot();
    }
}

// A popup over the board or the screen closing ends the aim: the ball flies
// and the input goes back.
void ToolSlingshotDrawer::OnScreenDeactivated(kol::Screen* /*screen*/) {
    Shoot();
    GiveBackInput();
}

bool ToolSlingshotDrawer::Update(float dt) {
    // A null sling means TakeBall found no ball, so the tool ends at once.
    if (!sling_) {
        return false;
    }
    // The sling is placed again every frame, so it follows its cell on the board.
    PlaceSling();
    if (!sling_->IsShooting()) {
        sling_->Aim(PointerInWorld());
        return true;
    }
    return RunShot(dt);
}

bool ToolSlingshotDrawer::RunShot(float dt) {
    carriedTime_ += dt;
    // Fixed steps of 1/240 s: a dt of 0.02 runs four steps and carries about 0.0033 s over to the
    // next frame.
    while (carriedTime_ >= kStepTime) {
        carriedTime_ -= kStepTime;
        if (!sling_->Step(kStepTime)) {
            return false;
        }
        // After the release, every step gives back the cell and input (no-ops after the first
        // time) and hits the cells near the ball's new position.
        if (sling_->IsReleased()) {
            GiveBackCell();
            GiveBackInput();
            HitCellsAroundBall();
        }
    }
    return true;
}

void ToolSlingshotDrawer::PlaceSling() {
    PlaceOnBoard(sling_->GetPlacement(), GetContext()->CellToScreen({static_cast<float>(cell_.x) + 0.5f,
                                                                     static_cast<float>(cell_.y) + 0.5f}));
}

kol::FloatPoint ToolSlingshotDrawer::PointerInWorld() const {
    const MatchResourceScreen& screen = GetContext()->GetScreen();
    kol::Window& window = *screen.GetContext().GetWindow();
    const kol::MouseInputEventSource::Point mouse = window.GetInput().GetMouse().GetPosition();
    const kol::WorldMapping mapping = screen.GetWorldProjection()->GetMapping(window);
    return kol::MapWindowToWorld({mouse.x, mouse.y}, mapping);
}

kol::FloatPoint ToolSlingshotDrawer::GetBallCell() const {
    const FieldDrawContext& context = *GetContext();
    const kol::FloatPoint origin = context.CellToScreen({0.0f, 0.0f});
    const kol::FloatPoint ball = sling_->GetBallPosition();
    // Example: with origin 100,50, a cell size of 40 and the ball at 220,130, the result is 3,2; a
    // ball at 230 across gives 3.25.
    return {(ball.x - origin.x) / context.GetCellSize().x, (ball.y - origin.y) / context.GetCellSize().y};
}

// The cells around the one under the ball whose centres lie within the
// tolerance, column by column.
void ToolSlingshotDrawer::HitCellsAroundBall() {
    const kol::FloatPoint ball = GetBallCell();
    const Field& field = GetContext()->GetField();
    // Far off the grid no cell is near enough (and the cell index would not fit).
    if (!(ball.x > -2.0f && ball.y > -2.0f && ball.x < static_cast<float>(field.GetWidth()) + 2.0f &&
          ball.y < static_cast<float>(field.GetHeight()) + 2.0f)) {
        return;
    }
    // Only the 3×3 block around the ball's cell is tested, so no cell more than one column or row
    // away is hit, whatever the tolerance. Example: a ball at 3.4,5.9 lies in column 3, row 5.
    // Cell 3,5 has its centre 0.41 away and is hit at tolerance 1; cell 4,6 is 1.25 away and is
    // not.
    const auto column = static_cast<int32_t>(std::floor(ball.x));
    const auto row = static_cast<int32_t>(std::floor(ball.y));
    MatchLogic& logic = GetContext()->GetMatchLogic();
    for (int32_t x = column - 1; x <= column + 1; ++x) {
        for (int32_t y = row - 1; y <= row + 1; ++y) {
            const float dx = static_cast<float>(x) + 0.5f - ball.x;
            const float dy = static_cast<float>(y) + 0.5f - ball.y;
            if (std::hypot(dx, dy) <= destroyTolerance_) {
                StrikeToolTarget(logic, {x, y});
            }
        }
    }
}

void ToolSlingshotDrawer::Draw() {
    if (sling_) {
        sling_->Draw();
    }
}

}  // namespace Ombrion
