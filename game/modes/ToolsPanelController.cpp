/*
 * Runs the tools panel each frame and turns mouse, touch and keyboard input into picking up,
 * carrying and dropping tools. Update first moves the drop-out, then restyles every slot from
 * ToolStatus, hands the slots that may shake to ToolShake and shows a hint once ToolHint says one
 * is due. The input handlers all funnel into PressAt, DragTo, ReleaseAt and Cancel, which share
 * hand_, the tooltip and the drop-out's pin. A release either keeps a clicked tool in hand or puts
 * it down and fires OnToolDropped, and only a listener that sets launched starts the cooldown. The
 * members are built in declaration order: status_ comes before the tooltip, slots and tutorials
 * that read it, and the four subscriptions come last, after every part their handlers reach.
 */
#include "game/modes/ToolsPanelController.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/state/GameStateExtension.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

// Names of objects looked up in the screen's tree and of the sounds PlaySound plays; each must
// match the layout and sound set.
constexpr const char* kToolsPanel = "Tools";
constexpr const char* kMainPart = "MainPart";
constexpr const char* kTimeDisabled = "TimeDisabled";
constexpr const char* kCostEffect = "CostP";
constexpr const char* kPickUpSound = "tool_activate";
constexpr const char* kTooExpensiveSound = "tool_inactive";
constexpr const char* kDisabledSound = "tool_disabled";
// The form factor whose tools slide out of a drop-out holder.
constexpr int kSmallFormFactor = 2;
// The same -1 that FindSlotAt answers for no slot and that the hand answers for an empty hand.
constexpr int32_t kNoSlot = -1;

// The touch handlers pass their first touch here as well, so mouse and touch reach PressAt, DragTo
// and ReleaseAt in the same form.
kol::WindowPoint PointOf(const kol::MouseInputEvent& event) {
    return {event.x, event.y};
}

// Answers a null pointer on every other form factor, which is why each use of dropout_ checks it
// first.
kol::RefCounterPtr<ToolsPanelDropout> MakeDropout(const kol::RefCounterPtr<kol::TPanel>& tools) {
    if (kol::PlatformSingleton::GetCurrentFormFactor() != kSmallFormFactor) {
        return {};
    }
    return kol::MakeRef<ToolsPanelDropout>(tools);
}

// In the order of the tools' kinds, so that the price effects stand in that
// order before their template.
std::vector<ToolSlotView> MakeSlots(const kol::RefCounterPtr<kol::TPanel>& mainPart, const ToolStatus& status,
                                    const GameState& state) {
    // One emitter serves as the shared template of every slot's price effect, and a missing
    // "CostP" throws before any slot is made.
    const auto costEffect =
        kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(mainPart->GetChildList(), kCostEffect);
    std::vector<ToolSlotView> slots;
    // Reserving stops emplace_back from reallocating, so the slots keep the addresses that the
    // hand later holds.
    slots.reserve(kToolCount);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        // The slot's index equals its tool's kind, and every slots_[kind] lookup in this file
        // relies on that.
        slots.emplace_back(mainPart, kind, status.IsUpgraded(kind), *costEffect,
                           state.GetToolRecord(kind).cost);
    }
    return slots;
}

}  // namespace

// state must not be null: it is dereferenced for status_, slots_, hand_, tutorials_ and
// stateSubscription_.
ToolsPanelController::ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state,
                                           int32_t mode, ToolAccountPanelController& accountPanel,
                                           TutorialPopupHost& tutorials)
    : screen_(screen),
      state_(state),
      status_(screen.GetClock(), *state, mode, accountPanel),
      tooltip_(screen, status_),
      tools_(kol::FindRequiredObjectRecursive<kol::TPanel>(screen.GetObjects(), kToolsPanel)),
      dropout_(MakeDropout(tools_)),
      mainPart_(kol::FindRequiredObjectRecursive<kol::TPanel>(tools_->GetChildList(), kMainPart)),
      shake_(*tools_->GetSettings()),
      slots_(MakeSlots(mainPart_, status_, *state)),
      timeDisabled_(kol::FindRequiredObjectRecursive<kol::TImage>(mainPart_->GetChildList(), kTimeDisabled)),
      hand_(screen, *state),
      tutorials_(*state, status_, tutorials, tooltip_, dropout_.Get()),
      mouseSubscription_(screen.GetMouseRelay(), static_cast<kol::MouseInputEventSink*>(this)),
      touchSubscription_(screen.GetTouchRelay(), static_cast<kol::TouchInputEventSink*>(this)),
      keyboardSubscription_(screen.GetKeyboardRelay(), static_cast<kol::KeyboardInputEventSink*>(this)),
      stateSubscription_(*state, static_cast<GameStateEventSink*>(this)) {}

void ToolsPanelController::UpdateToolImages() {
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        // Each slot chooses its images again from its tool's current upgrade flag.
        slots_[kind].ChooseImages(status_.IsUpgraded(kind));
    }
}

void ToolsPanelController::Update(float dt, int32_t playState) {
    // The drop-out moves first, so AreSlotsOut and FindSlotAt see this frame's progress.
    if (dropout_) {
        dropout_->Update(playState);
    }
    // IsDue runs every frame, so the shake timer advances even while the drop-out is still
    // sliding.
    const bool shakeDue = shake_.IsDue(dt) && AreSlotsOut();
    std::vector<const ToolSlotView*> shakeable;
    // While the last look is kept, the list stays empty, but Shake still receives dt each frame.
    if (!KeepsLastLook(playState)) {
        shakeable = UpdateSlots(dt, shakeDue);
    }
    shake_.Shake(shakeable, dt);
    ShowDueHint(dt, playState);
}

bool ToolsPanelController::KeepsLastLook(int32_t playState) const {
    // Solved (2) and Lost (3) both pass, because each is at least Solved.
    return playState >= Solved && slots_[0].ShowsOneImage();
}

// The tool in hand does not shake.
std::vector<const ToolSlotView*> ToolsPanelController::UpdateSlots(float dt, bool shakeDue) {
    // Hidden first, then shown again by any slot that is shown but not usable, so the image shows
    // while at least one such slot exists.
    timeDisabled_->SetEnabled(false);
    std::vector<const ToolSlotView*> shakeable;
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        // UpdateSlot runs for every slot even when no shake is due. The hand's -1 for none matches
        // no kind, so with an empty hand every usable, paid-for slot may shake.
        if (UpdateSlot(kind, dt) && shakeDue && kind != hand_.GetKind()) {
            shakeable.push_back(&slots_[kind]);
        }
    }
    return shakeable;
}

bool ToolsPanelController::UpdateSlot(int32_t kind, float dt) {
    ToolSlotView& slot = slots_[kind];
    bool mayShake = false;
    // A usable slot shows as usable, a shown but unusable one greys out with its price, and any
    // other state hides the slot.
    switch (status_.GetState(kind)) {
        case GameStateExtension::Usable:
            mayShake = ShowUsable(kind);
            break;
        case GameStateExtension::ShownNotUsable:
            slot.ShowNotUsable(status_.IsPaidFor(kind));
            timeDisabled_->SetEnabled(true);
            break;
        default:
            slot.Hide();
            break;
    }
    // The price fades in every frame, whichever state the slot is in.
    slot.FadeInPrice(dt);
    return mayShake;
}

// The light plays once as the tool becomes ready, not in every frame of a
// cooldown that a paid-for tool waits through; its hint follows a little later.
bool ToolsPanelController::ShowUsable(int32_t kind) {
    ToolSlotView& slot = slots_[kind];
    const bool paidFor = status_.IsPaidFor(kind);
    // A paid-for tool that is cooling down still shows as usable, but not as ready.
    const bool ready = paidFor && !status_.IsCoolingDown(kind);
    // Tools at their upgrade level get neither the light nor the hint.
    if (slot.ShowUsable(ready, paidFor) && !status_.IsAtUpgradeLevel(kind)) {
        slot.PlayLight();
        hint_.Await(kind);
    }
    // Answers paid-for rather than ready, so a tool still cooling down may shake.
    return paidFor;
}

void ToolsPanelController::ShowDueHint(float dt, int32_t playState) {
    // The hint's timer runs only while playing; it answers the kind whose hint is due, or a
    // negative value for none.
    const int32_t kind = hint_.Update(dt, playState == Playing);
    if (kind >= 0) {
        tutorials_.ShowHint(kind, slots_[kind]);
    }
}

bool ToolsPanelController::RequestLaunch(int32_t kind, const kol::WindowPoint& point, bool clicked) {
    // Throws for a kind outside the nine.
    static_cast<void>(state_->GetToolRecord(kind));
    // Before the level runs, nothing is fired and the answer is false.
    if (!GetLevel().IsRunning()) {
        return false;
    }
    // launched starts false, and only a listener can set it.
    ToolDropEvent drop{kind, point.x, point.y, clicked, false};
    Fire(&ToolsPanelControllerEventSink::OnToolDropped, *this, drop);
    if (drop.launched) {
        status_.StartCooldown(kind);
    }
    return drop.launched;
}

void ToolsPanelController::DrawTooltip() {
    tooltip_.Draw();
}

void ToolsPanelController::OnMouseDown(kol::MouseInputEventSource* /*sender*/,
                                       const kol::MouseButtonEvent& event) {
    // The other mouse buttons neither pick up nor drop.
    if (event.button == kol::kMouseButtonLeft) {
        PressAt(PointOf(event.event));
    }
}

void ToolsPanelController::OnMouseUp(kol::MouseInputEventSource* /*sender*/,
                                     const kol::MouseButtonEvent& event) {
    if (event.button == kol::kMouseButtonLeft) {
        ReleaseAt(PointOf(event.event));
    }
}

void ToolsPanelController::OnMouseMove(kol::MouseInputEventSource* /*sender*/,
                                       const kol::MouseInputEvent& event) {
    DragTo(PointOf(event));
}

void ToolsPanelController::OnMouseLeave(kol::MouseInputEventSource* /*sender*/) {
    Cancel();
}

void ToolsPanelController::OnMouseHitTest(kol::MouseInputEventSource* /*sender*/,
                                          kol::MouseInputEvent& event) {
    // The hand decides whether it takes the hit.
    hand_.ClaimHit(event);
}

void ToolsPanelController::OnTouchHitTest(kol::TouchInputEventSource* /*sender*/,
                                          kol::TouchInputEvent& touch) {
    hand_.ClaimHit(touch);
}

void ToolsPanelController::OnTouchBegin(kol::TouchInputEventSource* /*sender*/,
                                        const kol::TouchList& touches) {
    // An empty list is ignored, and only the first touch counts.
    if (!touches.empty()) {
        PressAt(PointOf(touches.front()));
    }
}

void ToolsPanelController::OnTouchEnd(kol::TouchInputEventSource* /*sender*/, const kol::TouchList& touches) {
    if (!touches.empty()) {
        ReleaseAt(PointOf(touches.front()));
    }
}

void ToolsPanelController::OnTouchMove(kol::TouchInputEventSource* /*sender*/,
                                       const kol::TouchList& touches) {
    if (!touches.empty()) {
        DragTo(PointOf(touches.front()));
    }
}

void ToolsPanelController::OnTouchCancel(kol::TouchInputEventSource* /*sender*/,
                                         const kol::TouchList& /*touches*/) {
    Cancel();
}

void ToolsPanelController::OnKeyDown(kol::KeyboardInputEventSource* /*sender*/, kol::EngineKeyCode key) {
    if (key == kol::kKeyEscape) {
        Cancel();
    }
}

void ToolsPanelController::OnProgressLoaded(GameState& /*state*/) {
    // A hint still waiting from earlier progress is dropped.
    hint_.Forget();
}

void ToolsPanelController::OnLevelChanged(GameState& /*state*/, int32_t mode) {
    // Changes of the other mode's level leave this panel's hint alone.
    if (mode == GetMode()) {
        hint_.Forget();
    }
}

void ToolsPanelController::OnLevelEnded(GameState& /*state*/, int32_t mode) {
    if (mode == GetMode()) {
        Cancel();
    }
}

// While a tool is in hand a press only moves it; before the level runs it
// picks nothing up. A press shows the tooltip of the tool it took, and no other.
void ToolsPanelController::PressAt(const kol::WindowPoint& point) {
    // A press with a tool already in hand only moves it along with FollowPointer below.
    if (hand_.IsEmpty() && GetLevel().IsRunning()) {
        hand_.StartPress(point);
        PressSlot(FindSlotAt(point));
    }
    hand_.FollowPointer(point);
    // Shows the tooltip of a tool just taken, else hides it, even over a slot.
    UpdateTooltip(kNoSlot);
}

void ToolsPanelController::PressSlot(int32_t kind) {
    if (kind == kNoSlot) {
        return;
    }
    // A tool that is paid for and usable but still cooling down leaves the press without a sound
    // or a pickup.
    if (!status_.IsPaidFor(kind) || !status_.IsUsable(kind)) {
        Refuse(kind);
    } else if (!status_.IsCoolingDown(kind)) {
        PickUp(kind);
    }
}

void ToolsPanelController::PickUp(int32_t kind) {
    hand_.Take(kind, slots_[kind]);
    PlaySound(kPickUpSound);
}

// A tool the mode shows but the balance does not cover says so; a tool the
// player has not earned yet points to its tutorial.
void ToolsPanelController::Refuse(int32_t kind) {
    // A tool that is shown but not usable is refused silently.
    switch (status_.GetState(kind)) {
        case GameStateExtension::Usable:
            PlaySound(kTooExpensiveSound);
            // Tells the game state's listeners which kind was refused.
            state_->Fire(&GameStateEventSink::OnToolRefused, *state_, kind);
            slots_[kind].PlayPriceEffect();
            break;
        case GameStateExtension::Hidden:
            PlaySound(kDisabledSound);
            tutorials_.ShowLaterTools(kind, slots_[kind]);
            break;
        default:
            break;
    }
}

// A tool taken by a click stays in hand through the click's release, unless
// it runs by a click; let go on the drop-out's click area, a dragged tool
// goes back.
void ToolsPanelController::ReleaseAt(const kol::WindowPoint& point) {
    // A release with an empty hand leaves the drop-out pinned.
    if (hand_.IsEmpty()) {
        return;
    }
    if (dropout_) {
        // Unpinning lets the drop-out slide back in once nothing else holds it out.
        dropout_->Unpin();
    }
    const int32_t kind = hand_.GetKind();
    // The tool becomes the level's selected tool whether it is kept, launched or goes back.
    GetLevel().SetSelectedTool(kind);
    const bool runByClick = state_->GetToolRecord(kind).runByClick;
    // A click on a tool that does not run by click keeps it in hand; a later press moves it and a
    // later release drops it.
    if (!hand_.HasMoved() && !runByClick) {
        hand_.KeepThroughRelease();
        return;
    }
    // Read before PutDown empties the hand.
    const bool clicked = !hand_.HasMoved();
    PutDown();
    // Without a drop-out no point counts as the click area.
    const bool onClickArea = dropout_ && dropout_->IsInsideClickArea(point);
    // A tool dragged onto the click area goes back without a launch, while a tool that runs by
    // click is launched from anywhere.
    if ((!onClickArea || runByClick) && GetLevel().IsRunning()) {
        RequestLaunch(kind, point, clicked);
    }
    tooltip_.Hide();
}

// The pointer is followed even with an empty hand.
void ToolsPanelController::DragTo(const kol::WindowPoint& point) {
    hand_.FollowPointer(point);
    if (!hand_.IsEmpty()) {
        // Carrying a tool out of the click area selects it and lets the drop-out slide in behind
        // it.
        if (dropout_ && !dropout_->IsInsideClickArea(point)) {
            GetLevel().SetSelectedTool(hand_.GetKind());
            dropout_->Unpin();
        }
        // Fired on every move while a tool is in hand.
        Fire(&ToolsPanelControllerEventSink::OnToolDragged, *this,
             ToolDrag{hand_.GetKind(), point.x, point.y});
    }
    // The slot under the pointer shows its tooltip only when the hand is empty.
    UpdateTooltip(FindSlotAt(point));
}

void ToolsPanelController::Cancel() {
    PutDown();
    tooltip_.Hide();
}

void ToolsPanelController::PutDown() {
    // The hand answers the kind it held, or a negative value when it was empty, so cancelling with
    // an empty hand fires nothing.
    const int32_t kind = hand_.PutDown();
    if (kind >= 0) {
        Fire(&ToolsPanelControllerEventSink::OnToolDragEnded, *this, kind);
    }
}

GameStateExtension& ToolsPanelController::GetLevel() const {
    // The level of this panel's own mode.
    return state_->GetExtension(GetMode());
}

bool ToolsPanelController::AreSlotsOut() const {
    // Without a drop-out the slots are always out; with one, only at full progress 1.
    return !dropout_ || dropout_->GetProgress() >= 1.0f;
}

int32_t ToolsPanelController::FindSlotAt(const kol::WindowPoint& point) const {
    // While the drop-out is sliding, no slot is found, so a press picks nothing up and no slot
    // shows its tooltip.
    if (!AreSlotsOut()) {
        return kNoSlot;
    }
    // Window pixels are mapped into the screen's coordinates, the space in which the slots test
    // containment.
    const kol::FloatPoint world =
        MapWindowPointToScreen(screen_, {static_cast<float>(point.x), static_cast<float>(point.y)});
    // If slots overlapped, the lowest kind would win.
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        if (slots_[kind].Contains(world)) {
            return kind;
        }
    }
    return kNoSlot;
}

void ToolsPanelController::UpdateTooltip(int32_t slot) {
    // The tool in hand takes precedence over the slot under the pointer.
    if (!hand_.IsEmpty()) {
        tooltip_.ShowInHand(hand_.GetKind(), slots_[hand_.GetKind()]);
    } else if (slot != kNoSlot) {
        tooltip_.ShowOverSlot(slot, slots_[slot]);
    } else {
        tooltip_.Hide();
    }
}

void ToolsPanelController::PlaySound(const char* name) const {
    screen_.GetContext().GetSoundEngine().Play(name);
}

}  // namespace Ombrion
