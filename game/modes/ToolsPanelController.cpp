#include "game/modes/ToolsPanelController.h"

#include <cstdlib>
#include <limits>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Random.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/FloatPair.h"
#include "engine/ui/TObjectList.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/modes/TimelineSpriteTool.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateExtension.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/PositionBindingTObject.h"
#include "game/ui/ProjectText.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

namespace {

constexpr const char* kToolsPanel = "Tools";
constexpr const char* kMainPart = "MainPart";
constexpr const char* kTimeDisabled = "TimeDisabled";
constexpr const char* kCostEffect = "CostP";
constexpr const char* kTooltipLayout = "project/Tooltips/TooltipGame";
constexpr const char* kUpgrade = "Upgrade";
constexpr int32_t kUpgradedLevel = 2;
// The operating systems that show tooltips only for a tool in hand.
constexpr int kFirstMobileSystem = 2;
constexpr int kLastMobileSystem = 3;
// The form factor whose tools slide out of a drop-out holder.
constexpr int kSmallFormFactor = 2;
// The tooltip stands above the slot, this far to the left of it.
constexpr float kTooltipGap = 5.0f;
// The tooltip of a tool in hand stands this far inside the slot's lower corner.
constexpr float kInUseGap = 10.0f;
// A tool's tutorial stands this far from its slot, before the graphics set's scale.
constexpr float kTutorialDistance = 35.0f;
constexpr const char* kTooltipPrefix = "ToolTooltips/Tool";
constexpr const char* kToolHintPrefix = "howtoplay_tool";
constexpr const char* kLaterToolsTutorial = "howtoplay_laterboni";
constexpr const char* kPickUpSound = "tool_activate";
constexpr const char* kTooExpensiveSound = "tool_inactive";
constexpr const char* kDisabledSound = "tool_disabled";
constexpr const char* kGameSettings = "project/Game";
constexpr const char* kShakeAnimation = "bonus_shake";
// The largest value of the engine's random generator.
constexpr float kRandomLimit = 32767.0f;

void Hide(const kol::RefCounterPtr<kol::TImage>& image) {
    if (image) {
        image->SetEnabled(false);
    }
}

kol::WindowPoint PointOf(const kol::MouseInputEvent& event) {
    return {event.x, event.y};
}

kol::FloatPoint ToFloat(const kol::WindowPoint& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

void ClearAnchors(kol::ObjectPlacement& placement) {
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
}

// Left and top edges inside, right and bottom outside.
bool IsPointInSlot(const kol::FloatPoint& point, const kol::FloatRect& bounds) {
    return point.x >= bounds.left && point.y >= bounds.top && point.x < bounds.right &&
           point.y < bounds.bottom;
}

bool IsPlayerLeftHanded() {
    const kol::RefCounterPtr<kol::Player>& player = kol::PlayerManager::GetInstance()->GetActivePlayer();
    return player && player->IsLeftHanded();
}

// Where a carried tool stands from a finger, in world units: two numbers
// separated by a comma; none, or a text that is not two numbers, is (0, 0).
kol::FloatPoint ReadFingerOffset() {
    kol::FloatPoint offset;
    if (!kol::ParseFloatPair(kol::GetSettings(kGameSettings)->GetString("FingerOffset", ""), offset)) {
        return {};
    }
    return ScaleByWorldFactor(offset);
}

}  // namespace

ToolsPanelController::ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state,
                                           int32_t mode, ToolAccountPanelController& accountPanel,
                                           TutorialPopupHost& tutorials)
    : screen_(&screen),
      state_(state),
      mode_(mode),
      accountPanel_(&accountPanel),
      tutorials_(&tutorials),
      tooltip_(screen, kTooltipLayout),
      fingerOffset_(ReadFingerOffset()),
      animations_(FieldDrawContext::kAnimationsName) {
    FindPanels();
    const kol::TObjectList& list = mainPart_->GetChildList();
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        FindSlotImages(kind);
    }
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        FindSlotEmitters(kind);
    }
    timeDisabled_ = kol::FindRequiredObjectRecursive<kol::TImage>(list, kTimeDisabled);
    MakeCostDrawers(*kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(list, kCostEffect));
    mouseSubscription_ =
        kol::EventSubscription(screen.GetMouseRelay(), static_cast<kol::MouseInputEventSink*>(this));
    touchSubscription_ =
        kol::EventSubscription(screen.GetTouchRelay(), static_cast<kol::TouchInputEventSink*>(this));
    keyboardSubscription_ =
        kol::EventSubscription(screen.GetKeyboardRelay(), static_cast<kol::KeyboardInputEventSink*>(this));
    screenSubscription_ = kol::EventSubscription(screen, static_cast<GameScreenEventSink*>(this));
    stateSubscription_ = kol::EventSubscription(*state_, static_cast<GameStateEventSink*>(this));
}

ToolsPanelController::~ToolsPanelController() {
    state_->SetToolDragged(false);
}

void ToolsPanelController::FindPanels() {
    kol::RefCounterPtr<kol::TPanel> tools =
        kol::FindRequiredObjectRecursive<kol::TPanel>(screen_->GetObjects(), kToolsPanel);
    if (kol::PlatformSingleton::GetCurrentFormFactor() == kSmallFormFactor) {
        dropout_ = kol::MakeRef<ToolsPanelDropout>(tools);
    }
    mainPart_ = kol::FindRequiredObjectRecursive<kol::TPanel>(tools->GetChildList(), kMainPart);
    const kol::SettingsNode& settings = *tools->GetSettings();
    shakeDelayMin_ = settings.GetFloat("Properties/ShakeDelayMin", shakeDelayMin_);
    shakeDelayMax_ = settings.GetFloat("Properties/ShakeDelayMax", shakeDelayMax_);
    DrawShakeDelay();
}

// Both looks of a slot's images are hidden first: the frame shows the one
// of the tool's variant that fits.
void ToolsPanelController::FindSlotImages(int32_t kind) {
    const kol::TObjectList& list = mainPart_->GetChildList();
    const std::string name = GetToolName(kind);
    const std::string upgrade = name + kUpgrade;
    for (const std::string& variant : {name, upgrade}) {
        for (const char* letter : {"A", "I", "G"}) {
            Hide(kol::FindOptionalObjectRecursive<kol::TImage>(list, variant + letter));
        }
    }
    const std::string& chosen = IsUpgraded(kind) ? upgrade : name;
    Slot& slot = slots_[kind];
    slot.active = kol::FindRequiredObjectRecursive<kol::TImage>(list, chosen + "A");
    slot.inactive = kol::FindRequiredObjectRecursive<kol::TImage>(list, chosen + "I");
    slot.grab = kol::FindOptionalObjectRecursive<kol::TImage>(list, chosen + "G");
}

void ToolsPanelController::FindSlotEmitters(int32_t kind) {
    const kol::TObjectList& list = mainPart_->GetChildList();
    const std::string name = GetToolName(kind);
    Slot& slot = slots_[kind];
    slot.light = kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(list, name + "L");
    slot.idle = kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(list, name + "F");
}

void ToolsPanelController::MakeCostDrawers(const kol::TParticleEmitter& costEffect) {
    kol::TObjectList& list = mainPart_->GetChildList();
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        const std::string name = GetToolName(kind);
        Slot& slot = slots_[kind];
        slot.light->GetEmitter().SetEmitting(false);
        slot.idle->GetEmitter().SetEmitting(false);
        slot.cost = kol::MakeRef<ToolCostDrawer>(
            costEffect, kol::FindRequiredObjectRecursive<kol::TText>(list, name + "C"), list,
            kol::FindOptionalObjectRecursive<kol::TImage>(list, name + "BC"),
            state_->GetToolRecord(kind).cost);
    }
}

void ToolsPanelController::UpdateToolImages() {
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        FindSlotImages(kind);
        FindSlotEmitters(kind);
    }
}

bool ToolsPanelController::IsUpgraded(int32_t kind) const {
    return state_->IsToolUpgraded(kind, mode_);
}

int32_t ToolsPanelController::GetToolState(int32_t kind) const {
    return state_->GetExtension(mode_).GetToolState(kind);
}

bool ToolsPanelController::IsPaidFor(int32_t kind) const {
    return accountPanel_->GetShownBalance() >= int64_t{state_->GetToolRecord(kind).cost};
}

bool ToolsPanelController::IsCoolingDown(int32_t kind) const {
    const std::optional<float>& lastUse = lastUse_[kind];
    return lastUse && state_->GetToolRecord(kind).reuseTime > screen_->GetClock().time - *lastUse;
}

bool ToolsPanelController::IsToolReady(int32_t kind) const {
    return GetToolState(kind) == GameStateExtension::Usable && IsPaidFor(kind) && !IsCoolingDown(kind);
}

void ToolsPanelController::Update(float dt, int32_t playState) {
    if (dropout_) {
        dropout_->Update(playState);
    }
    const bool shakeDue = IsShakeDue(dt) && AreSlotsOut();
    std::vector<int32_t> candidates;
    if (!KeepsLastLook(playState)) {
        timeDisabled_->SetEnabled(false);
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            if (UpdateSlot(kind, dt) && shakeDue && kind != draggedTool_) {
                candidates.push_back(kind);
            }
        }
    }
    Shake(candidates, dt);
    UpdateHint(dt, playState);
}

bool ToolsPanelController::IsShakeDue(float dt) {
    shakeTimer_ -= dt;
    if (shakeTimer_ > 0.0f) {
        return false;
    }
    DrawShakeDelay();
    return true;
}

void ToolsPanelController::DrawShakeDelay() {
    const float u = static_cast<float>(kol::Random()) / kRandomLimit;
    shakeTimer_ = shakeDelayMin_ + (shakeDelayMax_ - shakeDelayMin_) * u;
}

// A new shake takes over the one held: the same timeline, bound to the new
// slot.
void ToolsPanelController::Shake(const std::vector<int32_t>& candidates, float dt) {
    if (candidates.empty()) {
        if (shakeAnimation_ && !shakeAnimation_->IsFinished()) {
            shakeAnimation_->Update(dt * shakeAnimation_->GetSpeedFactor());
        }
        return;
    }
    const int32_t kind = candidates[static_cast<size_t>(kol::Random()) % candidates.size()];
    const auto sprite = kol::MakeRef<TimelineSpriteTool>(slots_[kind].active, slots_[kind].inactive);
    if (shakeAnimation_) {
        shakeAnimation_ = shakeAnimation_->Clone(sprite, nullptr);
    } else {
        kol::LoadTimelineAnimation(kShakeAnimation, sprite, animations_, nullptr, shakeAnimation_);
    }
}

bool ToolsPanelController::KeepsLastLook(int32_t playState) const {
    const Slot& first = slots_[0];
    return playState >= Solved && first.active->IsEnabled() != first.inactive->IsEnabled();
}

bool ToolsPanelController::UpdateSlot(int32_t kind, float dt) {
    bool mayShake = false;
    switch (GetToolState(kind)) {
        case GameStateExtension::Usable:
            mayShake = ShowUsable(kind);
            break;
        case GameStateExtension::ShownNotUsable:
            ShowNotUsable(kind);
            break;
        default:
            HideSlot(kind);
            break;
    }
    slots_[kind].cost->FadeIn(2.0f * dt);
    return mayShake;
}

// The light plays once as the tool becomes ready, not in every frame of a
// cooldown that a paid-for tool waits through; its hint follows a little later.
bool ToolsPanelController::ShowUsable(int32_t kind) {
    const Slot& slot = slots_[kind];
    const bool paidFor = IsPaidFor(kind);
    const bool ready = paidFor && !IsCoolingDown(kind);
    if (ready && !slot.active->IsEnabled() && state_->GetToolRecord(kind).level != kUpgradedLevel) {
        slot.light->Reset();
        hintTool_ = kind;
        hintTimer_ = kHintDelay;
    }
    slot.active->SetEnabled(ready);
    slot.inactive->SetEnabled(!ready);
    slot.cost->SetShown(true);
    slot.cost->SetActive(paidFor);
    return paidFor;
}

void ToolsPanelController::ShowNotUsable(int32_t kind) const {
    const Slot& slot = slots_[kind];
    slot.active->SetEnabled(false);
    slot.inactive->SetEnabled(true);
    timeDisabled_->SetEnabled(true);
    slot.cost->SetShown(true);
    slot.cost->SetActive(IsPaidFor(kind));
}

void ToolsPanelController::HideSlot(int32_t kind) const {
    const Slot& slot = slots_[kind];
    slot.active->SetEnabled(false);
    slot.inactive->SetEnabled(false);
    slot.cost->SetShown(false);
}

// The hint waits while the level is not being played, and starts its delay
// again when play resumes.
void ToolsPanelController::UpdateHint(float dt, int32_t playState) {
    if (hintTimer_ <= 0.0f) {
        return;
    }
    if (playState != Playing) {
        hintTimer_ = kHintDelay;
        return;
    }
    hintTimer_ -= dt;
    if (hintTimer_ <= 0.0f && hintTool_ >= 0) {
        ShowToolTutorial(hintTool_, std::string(kToolHintPrefix) + GetTextName(hintTool_) + "_normal");
    }
}

bool ToolsPanelController::RequestLaunch(int32_t kind, const kol::WindowPoint& point, bool clicked) {
    // Throws for a kind outside the nine.
    static_cast<void>(state_->GetToolRecord(kind));
    if (!state_->GetExtension(mode_).IsRunning()) {
        return false;
    }
    ToolDropEvent drop{kind, point.x, point.y, clicked, false};
    Fire(&ToolsPanelControllerEventSink::OnToolDropped, *this, drop);
    if (drop.launched) {
        lastUse_[kind] = screen_->GetClock().time;
    }
    return drop.launched;
}

void ToolsPanelController::OnMouseDown(kol::MouseInputEventSource* /*sender*/,
                                       const kol::MouseButtonEvent& event) {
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
    ClaimForToolInHand(event);
}

void ToolsPanelController::OnTouchHitTest(kol::TouchInputEventSource* /*sender*/,
                                          kol::TouchInputEvent& touch) {
    ClaimForToolInHand(touch);
}

void ToolsPanelController::ClaimForToolInHand(kol::MouseInputEvent& event) const {
    if (draggedTool_ >= 0) {
        constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
        event.ClaimHit({kTop, kTop, kTop}, kToolInHandHit, "TImage");
    }
}

void ToolsPanelController::OnTouchBegin(kol::TouchInputEventSource* /*sender*/,
                                        const kol::TouchList& touches) {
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

void ToolsPanelController::OnGameScreenEvent(GameScreen& /*screen*/) {
    if (draggedTool_ < 0) {
        return;
    }
    if (const kol::RefCounterPtr<kol::TImage>& grab = slots_[draggedTool_].grab) {
        const kol::impl::ProjectionScope projection(*screen_->GetContext().GetRenderer(),
                                                    screen_->GetWorldProjection());
        grab->Draw();
    }
}

void ToolsPanelController::OnProgressLoaded(GameState& /*state*/) {
    hintTool_ = -1;
}

void ToolsPanelController::OnLevelChanged(GameState& /*state*/, int32_t mode) {
    if (mode == mode_) {
        hintTool_ = -1;
    }
}

void ToolsPanelController::OnLevelEnded(GameState& /*state*/, int32_t mode) {
    if (mode == mode_) {
        Cancel();
    }
}

// While a tool is in hand a press only moves it; before the level runs it
// picks nothing up.
void ToolsPanelController::PressAt(const kol::WindowPoint& point) {
    if (draggedTool_ < 0 && state_->GetExtension(mode_).IsRunning()) {
        moved_ = false;
        pressPoint_ = point;
        const int32_t kind = FindSlotAt(point);
        if (kind >= 0) {
            if (IsPaidFor(kind) && GetToolState(kind) == GameStateExtension::Usable) {
                if (!IsCoolingDown(kind)) {
                    PickUp(kind);
                }
            } else {
                Refuse(kind);
            }
        }
    }
    FollowPointer(point);
    UpdateTooltip(draggedTool_);
}

void ToolsPanelController::PickUp(int32_t kind) {
    draggedTool_ = kind;
    const Slot& slot = slots_[kind];
    if (slot.grab) {
        kol::ObjectPlacement& placement = slot.grab->GetSprite()->GetPlacement();
        ClearAnchors(placement);
        placement.positions = {};
        placement.translations = {};
        placement.positions[0] = slot.active->GetSprite()->GetPlacement().GetAnchoredPosition();
        slot.grab->SetEnabled(true);
    }
    state_->SetToolDragged(true);
    PlaySound(kPickUpSound);
}

// A tool the mode shows but the balance does not cover says so; a tool the
// player has not earned yet points to its tutorial.
void ToolsPanelController::Refuse(int32_t kind) {
    switch (GetToolState(kind)) {
        case GameStateExtension::Usable:
            PlaySound(kTooExpensiveSound);
            state_->Fire(&GameStateEventSink::OnToolRefused, *state_, kind);
            slots_[kind].cost->GetEffect().Reset();
            break;
        case GameStateExtension::Hidden:
            PlaySound(kDisabledSound);
            ShowToolTutorial(kind, kLaterToolsTutorial);
            break;
        default:
            break;
    }
}

void ToolsPanelController::ReleaseAt(const kol::WindowPoint& point) {
    if (draggedTool_ < 0) {
        return;
    }
    if (dropout_) {
        dropout_->Unpin();
    }
    const int32_t kind = draggedTool_;
    GameStateExtension& level = state_->GetExtension(mode_);
    level.SetSelectedTool(kind);
    const bool runByClick = state_->GetToolRecord(kind).runByClick;
    if (!moved_ && !runByClick) {
        // Picked by a click: the next release drops it.
        moved_ = true;
        return;
    }
    const bool clicked = !moved_;
    PutDown();
    // Let go on the drop-out's click area, a dragged tool goes back.
    const bool onClickArea = dropout_ && dropout_->IsInsideClickArea(point);
    if ((!onClickArea || runByClick) && level.IsRunning()) {
        RequestLaunch(kind, point, clicked);
    }
    tooltip_.Hide();
}

void ToolsPanelController::DragTo(const kol::WindowPoint& point) {
    FollowPointer(point);
    if (draggedTool_ >= 0) {
        if (dropout_ && !dropout_->IsInsideClickArea(point)) {
            state_->GetExtension(mode_).SetSelectedTool(draggedTool_);
            dropout_->Unpin();
        }
        Fire(&ToolsPanelControllerEventSink::OnToolDragged, *this, ToolDrag{draggedTool_, point.x, point.y});
    }
    UpdateTooltip(FindSlotAt(point));
}

void ToolsPanelController::Cancel() {
    PutDown();
    tooltip_.Hide();
}

void ToolsPanelController::PutDown() {
    if (draggedTool_ < 0) {
        return;
    }
    const int32_t kind = draggedTool_;
    draggedTool_ = -1;
    Hide(slots_[kind].grab);
    state_->SetToolDragged(false);
    Fire(&ToolsPanelControllerEventSink::OnToolDragEnded, *this, kind);
}

// The carried image stands beside the finger on a touch screen, where the
// finger would hide it, on the side away from the hand.
void ToolsPanelController::FollowPointer(const kol::WindowPoint& point) {
    if (draggedTool_ < 0) {
        return;
    }
    if (const kol::RefCounterPtr<kol::TImage>& grab = slots_[draggedTool_].grab) {
        kol::ObjectPlacement& placement = grab->GetSprite()->GetPlacement();
        ClearAnchors(placement);
        placement.positions[0] = MapWindowPointToScreen(*screen_, ToFloat(point));
        placement.translations[3] = GetFingerOffset();
    }
    if (std::abs(point.x - pressPoint_.x) >= kMoveThreshold ||
        std::abs(point.y - pressPoint_.y) >= kMoveThreshold) {
        moved_ = true;
    }
}

kol::FloatPoint ToolsPanelController::GetFingerOffset() const {
    if (kol::PlatformSingleton::GetCurrentFormFactor() == 0) {
        return {};
    }
    return {IsPlayerLeftHanded() ? fingerOffset_.x : -fingerOffset_.x, fingerOffset_.y};
}

bool ToolsPanelController::AreSlotsOut() const {
    return !dropout_ || dropout_->GetProgress() >= 1.0f;
}

int32_t ToolsPanelController::FindSlotAt(const kol::WindowPoint& point) const {
    if (!AreSlotsOut()) {
        return -1;
    }
    const kol::FloatPoint world = MapWindowPointToScreen(*screen_, ToFloat(point));
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        if (IsPointInSlot(world, slots_[kind].active->GetBounds())) {
            return kind;
        }
    }
    return -1;
}

void ToolsPanelController::UpdateTooltip(int32_t slot) {
    const int32_t kind = draggedTool_ >= 0 ? draggedTool_ : slot;
    const int system = kol::PlatformSingleton::GetCurrentOperatingSystem();
    const bool mobile = system >= kFirstMobileSystem && system <= kLastMobileSystem;
    if (kind < 0 || (draggedTool_ < 0 && mobile) || GetToolState(kind) != GameStateExtension::Usable) {
        tooltip_.Hide();
        return;
    }
    tooltip_.Show(FindProjectText(GetTooltipTextId(kind)), "");
    if (draggedTool_ < 0) {
        const kol::FloatRect bounds = slots_[kind].inactive->GetBounds();
        tooltip_.SetTargetPosition({bounds.left - kTooltipGap, bounds.top});
        tooltip_.SetBindingPos({0.0f, 1.0f});
        return;
    }
    // Kept inside the window as well: hung from a slot at the bottom of the screen, it would leave it.
    const kol::FloatRect bounds = slots_[kind].active->GetBounds();
    const bool leftHanded = IsPlayerLeftHanded();
    const kol::FloatPoint gap = ScaleByWorldFactor({leftHanded ? -kInUseGap : kInUseGap, -kInUseGap});
    tooltip_.SetTargetPosition({(leftHanded ? bounds.right : bounds.left) + gap.x, bounds.bottom + gap.y});
    tooltip_.SetBindingPos(mobile ? kol::FloatPoint{leftHanded ? 0.0f : 1.0f, 1.0f} : kol::FloatPoint{});
}

// "ToolTooltips/Tool<n>", the mode for the Time tool and the Octopus, the
// tool's level, and whether it is in hand.
std::string ToolsPanelController::GetTooltipTextId(int32_t kind) const {
    std::string id = std::string(kTooltipPrefix) + GetTextName(kind);
    id += state_->GetToolRecord(kind).level == kUpgradedLevel ? "_upgrade" : "_normal";
    if (draggedTool_ >= 0) {
        id += "_inuse";
    }
    return id;
}

std::string ToolsPanelController::GetTextName(int32_t kind) const {
    return GetToolTextName(kind, mode_ == GameMode::Tournament || state_->GetAdventure().IsTimedMode());
}

// The popup points at the slot from the side of the board: the first tools
// from the right, the middle ones from above, the last ones from the left.
void ToolsPanelController::ShowToolTutorial(int32_t kind, const std::string& tutorialId) {
    if (mode_ == GameMode::Tournament || state_->IsTutorialShown(tutorialId)) {
        return;
    }
    tooltip_.Hide();
    const float d = kol::ScaleByGraphicsSet(kTutorialDistance);
    ArrowDirection side{1, 1};
    kol::FloatPoint offset{-d, -d};
    if (kind <= ToolKind::Octopus) {
        side = {-1, 1};
        offset = {d, -d};
    } else if (kind <= ToolKind::Bolt) {
        side = {0, 1};
        offset = {0.0f, -d};
    }
    const auto binding = kol::MakeRef<DefaultUIBinding>(
        kol::MakeRef<PositionBindingTObject>(kol::RefCounterPtr<kol::TObject>(slots_[kind].active)));
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup("", side, tutorials_->GetTutorialTemplate(), tutorialId);
    popup->PlaceAtBinding(binding, ScaleByWorldFactor(offset));
    state_->MarkTutorialShown(tutorialId);
    std::optional<ToolsPanelDropout::ScopedHold> hold;
    if (dropout_) {
        hold.emplace(*dropout_);
    }
    tutorials_->RunTutorialPopup(popup);
}

void ToolsPanelController::DrawTooltip() {
    tooltip_.Draw();
}

void ToolsPanelController::PlaySound(const char* name) const {
    screen_->GetContext().GetSoundEngine().Play(name);
}

}  // namespace Ombrion
