/*
 * Drives the bonus-account panel: it shows the balance counting toward the account, swaps the coin
 * image when the coin level changes, plays the lock animation once the bonus-pay time is over,
 * twinkles the coin at random delays and reacts to refused tools. Money still in flight is kept
 * out of the shown balance: each trail Binding adds its amount to the shared IncomingTrails on
 * Attach and takes it back on Detach or destruction, and GetTargetBalance subtracts that total
 * from the account. The constructor raises not-found errors unless the panel and its named
 * children exist. Update with active false only refreshes the text, and ResetToAccount snaps the
 * balance and forgets incoming trails.
 */
#include "game/board/screen/ToolAccountPanelController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/base/Random.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/AnimationLibrary.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TimelineObject.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateExtension.h"
#include "game/state/TutorialIds.h"
#include "game/ui/DefaultUIBinding.h"
#include "game/ui/ProjectText.h"

namespace Ombrion {

namespace {

constexpr const char* kPanelId = "BonusAccount";
constexpr const char* kTooltipLayout = "project/Tooltips/TooltipGame";
constexpr const char* kTooltipText = "GamefieldTooltips/credits";
// The form factor whose screens show no tooltips and name images by source.
constexpr int kMobileFormFactor = 2;
// The popup stands above and to the right of the balance, its arrow pointing down to the left at it.
constexpr ArrowDirection kNoEnergyArrow{-1, 1};
constexpr kol::FloatPoint kNoEnergyOffset{20.0f, -20.0f};

int64_t AddClamped(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    // On overflow the sum sticks to the limit on b's side: max + 1 gives max, and min + (-1) gives
    // min.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t ClampToInt64(uint64_t amount) {
    // Amounts above the int64 maximum become that maximum, so the cast cannot turn them negative.
    return static_cast<int64_t>(std::min<uint64_t>(amount, std::numeric_limits<int64_t>::max()));
}

const kol::TObjectList& GetChildList(const kol::TObject& object) {
    const auto* container = dynamic_cast<const kol::TObjectContainer*>(&object);
    if (container == nullptr) {
        // Only the panel is passed here, so the error names the panel.
        kol::RaiseTObjectNotFound<kol::TObjectContainer>(kPanelId);
    }
    return container->GetChildList();
}

template <typename T>
kol::RefCounterPtr<T> FindChild(const kol::TObjectList& list, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (!list.FindObjectRecursive(name, object)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return object;
}

kol::FloatRect GetBoundsOf(kol::TObject& object) {
    const kol::Graphic* graphic = object.GetGraphic();
    // An object without a graphic gets an empty rect.
    return graphic != nullptr ? graphic->GetBounds(true) : kol::FloatRect{};
}

}  // namespace

// The trails still flying to the panel, shared with their bindings so that
// a binding may outlive the panel.
class ToolAccountPanelController::IncomingTrails : public kol::RefCounter {
public:
    void Add(const Binding& binding) {
        // Each Add counts, so a binding attached twice is listed twice with its amount added
        // twice.
        live_.push_back(&binding);
        amount_ = AddClamped(amount_, binding.GetAmount());
    }
    // A binding that is no longer listed (the level started again since)
    // holds nothing back.
    void Remove(const Binding& binding) {
        // Removes one listing per call and subtracts the amount once.
        const auto found = std::find(live_.begin(), live_.end(), &binding);
        if (found == live_.end()) {
            return;
        }
        live_.erase(found);
        amount_ = AddClamped(amount_, -binding.GetAmount());
    }
    void RemoveEvery(const Binding& binding) {
        // Run from the binding's destructor, this leaves no listing of its address in live_ once
        // it is gone.
        while (std::find(live_.begin(), live_.end(), &binding) != live_.end()) {
            Remove(binding);
        }
    }
    void Clear() {
        // The bindings are not told; their later Detach finds no listing and subtracts nothing.
        live_.clear();
        amount_ = 0;
    }
    int64_t GetAmount() const { return amount_; }

private:
    std::vector<const Binding*> live_;
    int64_t amount_ = 0;
};

ToolAccountPanelController::Binding::Binding(const ToolAccountPanelController& panel, uint64_t amount)
    : target_(kol::MakeRef<PositionBindingTObject>(kol::RefCounterPtr<kol::TObject>(panel.money_))),
      incoming_(panel.incoming_),
      amount_(ClampToInt64(amount)) {}

ToolAccountPanelController::Binding::~Binding() {
    incoming_->RemoveEvery(*this);
}

kol::FloatPoint ToolAccountPanelController::Binding::GetPosition() const {
    return target_->GetPosition();
}

int ToolAccountPanelController::Binding::Attach() {
    incoming_->Add(*this);
    // The token is ignored by Detach.
    return -1;
}

void ToolAccountPanelController::Binding::Detach(int /*token*/) {
    incoming_->Remove(*this);
}

ToolAccountPanelController::ToolAccountPanelController(kol::TScreen& screen, TutorialPopupHost& tutorials,
                                                       const kol::RefCounterPtr<GameState>& state,
                                                       int32_t mode)
    : screen_(&screen),
      tutorials_(&tutorials),
      state_(state),
      mode_(mode),
      incoming_(kol::MakeRef<IncomingTrails>()) {
    // The order matters: the settings come from panel_, the twinkle delay needs the read bounds,
    // and the coin image, lock animation and moneyRect_ all need the children found first.
    if (!screen.GetObjects().FindObjectRecursive(kPanelId, panel_)) {
        kol::RaiseTObjectNotFound<kol::TObject>(kPanelId);
    }
    ReadSettings();
    DrawNextTwinkleDelay();
    FindChildren();
    UpdateCoinImage();
    BuildLockAnimation();
    // Subscribed only after the children exist, since OnToolRefused uses notEnoughMoney_.
    stateSubscription_ = kol::EventSubscription(*state_, this);
    if (kol::PlatformSingleton::GetCurrentFormFactor() != kMobileFormFactor) {
        // Without this, on the mobile form factor, tooltipController_ stays null and Update skips
        // it.
        tooltipController_ = kol::MakeRef<kol::TooltipController>(kTooltipLayout, screen, this);
    }
    // Taken once, so the tooltip area does not follow later changes to the text's size.
    moneyRect_ = GetBoundsOf(*money_);
}

ToolAccountPanelController::~ToolAccountPanelController() = default;

void ToolAccountPanelController::ReadSettings() {
    const kol::SettingsNode& settings = *panel_->GetSettings();
    changeTime_ = settings.GetFloat("Properties/AccountChangeTime", changeTime_);
    changeSpeed_ = settings.GetFloat("Properties/AccountChangeSpeed", changeSpeed_);
    twinkleDelayMin_ = settings.GetFloat("Properties/TwinkleDelayMin", twinkleDelayMin_);
    twinkleDelayMax_ = settings.GetFloat("Properties/TwinkleDelayMax", twinkleDelayMax_);
    // The counting speed starts at the configured base.
    currentSpeed_ = changeSpeed_;
}

void ToolAccountPanelController::DrawNextTwinkleDelay() {
    // Uniform between min and max: with 2 and 6, a draw at half of kMax gives 4 seconds.
    nextTwinkle_ = twinkleDelayMin_ +
                   (twinkleDelayMax_ - twinkleDelayMin_) *
                       static_cast<float>(kol::Random() / static_cast<double>(kol::RandomGenerator::kMax));
}

void ToolAccountPanelController::FindChildren() {
    const kol::TObjectList& children = GetChildList(*panel_);
    money_ = FindChild<kol::TText>(children, "BonusMoney");
    twinkle_ = FindChild<kol::TParticleEmitter>(children, "CoinG");
    notEnoughMoney_ = FindChild<kol::TParticleEmitter>(children, "NotEnoughMoney");
    // Only a direct child can be replaced in the panel's list.
    if (!children.FindObject("Coin", coin_)) {
        kol::RaiseTObjectNotFound<kol::TObject>("Coin");
    }
    lock_ = FindChild<kol::TObject>(children, "TimeLock");
    // Both emitters stay off until a twinkle or a refusal resets them.
    twinkle_->GetEmitter().SetEmitting(false);
    notEnoughMoney_->GetEmitter().SetEmitting(false);
}

void ToolAccountPanelController::BuildLockAnimation() {
    const kol::SettingsNode& settings = *lock_->GetSettings();
    const std::string libraryName = settings.GetString("AnimationScreen");
    auto* graphic = dynamic_cast<kol::CapableGraphic*>(lock_->GetGraphic());
    // Without a library name or a capable graphic, lockAnimation_ stays null and UpdateLock does
    // nothing.
    if (libraryName.empty() || graphic == nullptr) {
        return;
    }
    const kol::AnimationLibrary library(libraryName);
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
        kol::RefCounterPtr<kol::CapableGraphic>(graphic), screen_);
    kol::LoadTimelineAnimation(settings.GetString("Animation"), sprite, library, nullptr, lockAnimation_);
}

void ToolAccountPanelController::ResetToAccount() {
    shownBalance_ = state_->GetBonusAccount(mode_).GetAccount();
    countRemainder_ = 0.0;
    // With no trails the target equals the account, so the following Update finds the balance
    // already there and resets the speed.
    incoming_->Clear();
    Update(0.0f, true);
}

void ToolAccountPanelController::Update(float seconds, bool active) {
    // The tooltip is updated even while the panel is inactive.
    if (tooltipController_) {
        tooltipController_->Update();
    }
    active_ = active;
    if (active) {
        CountTowardTarget(seconds);
    }
    ShowBalance();
    // While inactive, the coin, lock and twinkle stay as they are.
    if (!active) {
        return;
    }
    UpdateCoinImage();
    UpdateLock(seconds);
    UpdateTwinkle(seconds);
}

int64_t ToolAccountPanelController::GetIncomingAmount() const {
    return incoming_->GetAmount();
}

int64_t ToolAccountPanelController::GetTargetBalance() const {
    // The incoming amount is a sum of amounts of 0 or more.
    return AddClamped(state_->GetBonusAccount(mode_).GetAccount(), -incoming_->GetAmount());
}

// The speed covers the whole difference within the change time and never
// drops during a change; the shown balance moves by whole units, and what a
// frame moved beyond them is kept for the next.
void ToolAccountPanelController::CountTowardTarget(float seconds) {
    const int64_t target = GetTargetBalance();
    if (shownBalance_ == target) {
        // Back at the base speed, so the next change starts from it again.
        currentSpeed_ = changeSpeed_;
        countRemainder_ = 0.0;
        return;
    }
    // A change time of 0 or less shows a new value at once.
    if (!(changeTime_ > 0.0f)) {
        shownBalance_ = target;
        countRemainder_ = 0.0;
        return;
    }
    const bool up = target > shownBalance_;
    const double direction = up ? 1.0 : -1.0;
    // Worked in double so that target minus shown cannot overflow int64.
    const double difference = std::fabs(static_cast<double>(target) - static_cast<double>(shownBalance_));
    // From 100 toward 400 with a change time of 1.5 the speed is 200 a second; a tenth of a second
    // later the balance is 120, 280 / 1.5 ≈ 187, and the speed stays 200.
    currentSpeed_ = std::max(static_cast<float>(difference / changeTime_), currentSpeed_);
    // A remainder of the other direction belongs to a change that was given up.
    if (countRemainder_ * direction < 0.0) {
        countRemainder_ = 0.0;
    }
    const double move = currentSpeed_ * direction * seconds + countRemainder_;
    // The whole part moves the balance and the fraction is carried to the next frame; at 200 a
    // second over 0.016 s, a move of 3.2 steps 3 and keeps 0.2.
    const int64_t step = TruncateToInt64(move);
    // A non-finite move keeps no remainder.
    countRemainder_ = std::isfinite(move) ? move - static_cast<double>(step) : 0.0;
    shownBalance_ = AddClamped(shownBalance_, step);
    // An overshoot lands exactly on the target.
    if (up ? shownBalance_ >= target : shownBalance_ <= target) {
        shownBalance_ = target;
        countRemainder_ = 0.0;
    }
}

void ToolAccountPanelController::ShowBalance() const {
    money_->ShowText(kol::FormatMoney(shownBalance_));
}

// The coin's image name ends with the coin level + 1; a new image object of
// the old one's settings takes its place in the panel's list.
void ToolAccountPanelController::UpdateCoinImage() {
    const int32_t coin = state_->GetBonusAccount(mode_).GetCoin();
    // An unchanged coin level rebuilds nothing.
    if (coin == shownCoin_) {
        return;
    }
    const bool bySource = kol::PlatformSingleton::GetCurrentFormFactor() == kMobileFormFactor;
    const char* key = bySource ? "Source{ff}" : "Sprite{ff}";
    const kol::RefCounterPtr<kol::SettingsNode>& settings = coin_->GetSettings();
    std::string name = settings->GetString(key);
    // An empty name is reported as a missing setting of that key.
    if (name.empty()) {
        settings->RaiseMissingChild(key);
    }
    // Only the last character is replaced: with coin 2, a name of "coin_1" becomes "coin_3".
    name.pop_back();
    name += std::to_string(coin + 1);
    const auto image = bySource
                           ? kol::MakeRef<kol::TImage>(*screen_, settings, coin_->GetParentLink(), name)
                           : kol::MakeRef<kol::TImage>(*screen_, settings, coin_->GetParentLink(), "", name);
    kol::TObjectList& list = dynamic_cast<kol::TObjectContainer&>(*panel_).GetChildList();
    // Inserting before and then removing keeps the coin's place in the list, and coin_ then points
    // at the new image for the next change.
    list.InsertObjectsBefore({image}, coin_.Get());
    list.Remove(*coin_);
    coin_ = image;
    shownCoin_ = coin;
}

// The lock rests closed-off while collected bonus symbols still pay, and
// plays once the level's bonus-pay time is over.
void ToolAccountPanelController::UpdateLock(float seconds) const {
    if (!lockAnimation_) {
        return;
    }
    const GameStateExtension& level = state_->GetExtension(mode_);
    // Until the bonus-pay limit passes, the animation is held at its start.
    if (level.GetElapsedTime() <= level.GetBonusPayLimit()) {
        lockAnimation_->Rewind();
        return;
    }
    if (!lockAnimation_->IsFinished()) {
        // Scaled by the animation's own speed factor; once finished, it is no longer advanced.
        lockAnimation_->Update(seconds * lockAnimation_->GetSpeedFactor());
    }
}

void ToolAccountPanelController::UpdateTwinkle(float seconds) {
    nextTwinkle_ -= seconds;
    if (nextTwinkle_ > 0.0f) {
        return;
    }
    twinkle_->SetEnabled(true);
    twinkle_->Reset();
    // Each twinkle draws a fresh random delay.
    DrawNextTwinkleDelay();
}

void ToolAccountPanelController::OnToolRefused(GameState& /*state*/, int32_t /*toolKind*/) {
    // An inactive panel ignores refusals.
    if (!active_) {
        return;
    }
    // The particle effect plays on every refusal, but the tutorial opens at most once.
    notEnoughMoney_->Reset();
    if (state_->IsTutorialDisabled() || state_->IsTutorialShown(kNoEnergyTutorial)) {
        return;
    }
    ShowNotEnoughMoneyTutorial();
}

// Marked shown before it runs, so that a refusal during the popup's run
// cannot open it a second time.
void ToolAccountPanelController::ShowNotEnoughMoneyTutorial() {
    const auto binding = kol::MakeRef<DefaultUIBinding>(
        kol::MakeRef<PositionBindingTObject>(kol::RefCounterPtr<kol::TObject>(money_)));
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup("", kNoEnergyArrow, tutorials_->GetTutorialTemplate(), kNoEnergyTutorial);
    // The binding follows the money text, and the offset is scaled by the world factor.
    popup->PlaceAtBinding(binding, ScaleByWorldFactor(kNoEnergyOffset));
    state_->MarkTutorialShown(kNoEnergyTutorial);
    tutorials_->RunTutorialPopup(popup);
}

bool ToolAccountPanelController::HasTooltipAt(const kol::FloatPoint& world) {
    // Tested against the rect taken at construction.
    return kol::IsPointInRect(world, moneyRect_);
}

void ToolAccountPanelController::GetTooltipText(const kol::FloatPoint& /*world*/, std::string& text,
                                                std::string& header) {
    text = FindProjectText(kTooltipText);
    // The tooltip has no header.
    header.clear();
}

}  // namespace Ombrion
