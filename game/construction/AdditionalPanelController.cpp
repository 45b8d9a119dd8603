/*
 * Drives the construction screen's side panel. ShowFor records the building and panel type, then
 * either shows the panel at once or starts the current panel's hide animations and sets
 * switchPending_. OnAnimationOver calls FinishHide once no hide animation plays; that drops the
 * old panel and shows any waiting one. ShowPanel finds the panel by type, starts its show
 * animation and fills it through Refresh, whose Fill methods set texts, build icons from samples
 * and gray the action button by the stones.
 */
#include "game/construction/AdditionalPanelController.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TText.h"
#include "engine/ui/TextLookup.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// The panel object's name and the screen animation conditions that slide it in and out.
struct PanelNames {
    const char* panel;
    const char* showCondition;
    const char* hideCondition;
};

// By building state, from Unlocked to Complete.
constexpr std::array<PanelNames, 4> kPanels = {{
    {"BlueprintPanel", "showblueprint", "hideblueprint"},
    {"BuildPanel", "showbuild", "hidebuild"},
    {"UpgradePanel", "showupgrade", "hideupgrade"},
    {"DonePanel", "showdone", "hidedone"},
}};

constexpr const char* kLockedSound = "building_locked";
constexpr const char* kNotEnoughStonesLabel = "project/Screens/ConstructionUI/NotEnoughStonesLabel";
constexpr const char* kBenefitDone = "BenefitDone";
constexpr const char* kBuildButton = "Build";
constexpr const char* kUpgradeButton = "Upgrade";

// Searches the whole object tree under the list; a missing object raises through
// RaiseTObjectNotFound instead of returning null.
template <typename T>
kol::RefCounterPtr<T> FindRequired(const kol::TObjectList& list, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (!list.FindObjectRecursive(name, object)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return object;
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A number is laid out again only when it changed.
void ShowNumber(kol::TText& text, int32_t number) {
    text.ShowText(std::to_string(number));
}

}  // namespace

// The subscription is declared after the player, so the player exists when the subscription
// attaches this controller to its events.
AdditionalPanelController::AdditionalPanelController(kol::TScreen& screen,
                                                     const kol::RefCounterPtr<GameState>& state,
                                                     BuildingActions& actions)
    : screen_(screen),
      state_(state),
      actions_(actions),
      animationPlayer_(std::make_unique<kol::ScreenAnimationPlayer>(
          kol::RefCounterPtr<kol::TObjectList>(&screen.GetObjects()))),
      animationSubscription_(animationPlayer_->GetEvents(), this) {}

AdditionalPanelController::~AdditionalPanelController() {
    // Ending the subscription first stops the player from calling OnAnimationOver while the
    // members are torn down.
    animationSubscription_.Reset();
}

void AdditionalPanelController::ShowFor(int32_t building, int32_t state) {
    if (state < Locked || state > Complete) {
        throw kol::Exception("No side panel for the building state " + std::to_string(state) + ".");
    }
    // Same building and state: with no building, this repeats a toggle-off and does nothing.
    // Otherwise the panel is toggled off, its building is cleared and a waiting switch is
    // cancelled.
    if (building == building_ && state == panelType_) {
        if (building == -1) {
            return;
        }
        building_ = -1;
        switchPending_ = false;
        StartHide();
        return;
    }
    panelType_ = state;
    building_ = building;
    // Shows at once when nothing is shown, when a switch already waits (the hiding panel is then
    // dropped mid-animation), or when the shown panel has no hide condition.
    if (!panel_ || switchPending_ || hideCondition_.empty()) {
        ShowPanel();
        return;
    }
    // Example: the upgrade panel of building 2 is shown and ShowFor(5, Complete) comes. The old
    // panel hides, and FinishHide later shows building 5's done panel.
    switchPending_ = true;
    StartHide();
}

void AdditionalPanelController::ShowPanel() {
    // Dropping first takes the old icons out of the old panel before panel_ is replaced.
    DropPanel();
    if (panelType_ == Locked) {
        screen_.GetContext().GetSoundEngine().Play(kLockedSound);
        // A cleared hide condition makes StartHide a no-op and lets the next ShowFor show its
        // panel at once.
        hideCondition_.clear();
        return;
    }
    // Locked returned above, so the index runs from Unlocked to Complete, the four entries of
    // kPanels.
    const PanelNames& names = kPanels[static_cast<size_t>(panelType_ - Unlocked)];
    panel_ = FindRequired<kol::TPanel>(screen_.GetObjects(), names.panel);
    panel_->SetEnabled(true);
    hideCondition_ = names.hideCondition;
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode, names.showCondition);
    Refresh();
}

void AdditionalPanelController::StartHide() {
    if (hideCondition_.empty()) {
        return;
    }
    animationPlayer_->StartByCondition(kol::ScreenAnimation::kStartByCode, hideCondition_);
    // A layout without a hide animation would otherwise keep the panel, and
    // the next one waiting, for good.
    if (!IsHidePlaying()) {
        FinishHide();
    }
}

void AdditionalPanelController::OnAnimationOver(kol::ScreenAnimationPlayer& /*player*/,
                                                kol::ScreenAnimation& animation) {
    // With several hide animations the panel leaves when the last is over.
    if (IsHideAnimation(animation) && !IsHidePlaying()) {
        FinishHide();
    }
}

void AdditionalPanelController::FinishHide() {
    DropPanel();
    if (switchPending_) {
        switchPending_ = false;
        ShowPanel();
    }
}

bool AdditionalPanelController::IsHideAnimation(const kol::ScreenAnimation& animation) const {
    // An empty hide condition matches no animation, so a locked building's panel never counts as
    // hiding.
    return !hideCondition_.empty() && animation.GetStartCondition() == kol::ScreenAnimation::kStartByCode &&
           animation.GetStartConditionParam() == hideCondition_;
}

bool AdditionalPanelController::IsAnimating() const {
    const auto& animations = animationPlayer_->GetList().GetAnimations();
    return std::any_of(animations.begin(), animations.end(),
                       [this](const auto& animation) { return animationPlayer_->IsPlaying(*animation); });
}

bool AdditionalPanelController::IsHidePlaying() const {
    const auto& animations = animationPlayer_->GetList().GetAnimations();
    return std::any_of(animations.begin(), animations.end(), [this](const auto& animation) {
        return IsHideAnimation(*animation) && animationPlayer_->IsPlaying(*animation);
    });
}

void AdditionalPanelController::DropPanel() {
    // Icons go first because RemoveIcons needs panel_ to take them out of its child list.
    RemoveIcons();
    if (panel_) {
        panel_->SetEnabled(false);
    }
    panel_.Reset();
}

void AdditionalPanelController::Reset() {
    DropPanel();
    building_ = -1;
    switchPending_ = false;
    hideCondition_.clear();
}

bool AdditionalPanelController::PressButton(const std::string& name) {
    // A panel still hiding after its building was deselected has building_ -1, so its buttons do
    // nothing.
    if (!panel_ || building_ < 0) {
        return false;
    }
    const BuildingsState& buildings = state_->GetBuildings();
    const BuildingRecord& record = buildings.GetBuilding(building_);
    // Each button acts only on its own panel: Build on the build panel shown for BlueprintWon,
    // Upgrade on the upgrade panel shown for Built.
    if (name == kBuildButton && panelType_ == BlueprintWon && buildings.CanPay(record.buildingCost)) {
        actions_.Build(building_);
        return true;
    }
    if (name == kUpgradeButton && panelType_ == Built && buildings.CanPay(record.upgradingCost)) {
        actions_.Upgrade(building_);
        return true;
    }
    return false;
}

void AdditionalPanelController::Refresh() {
    // A panel that is leaving has no building any more; it keeps what it shows.
    if (!panel_ || building_ < 0) {
        return;
    }
    switch (panelType_) {
        case BlueprintWon:
            FillBuildPanel();
            break;
        case Built:
            FillUpgradePanel();
            break;
        case Complete:
            FillDonePanel();
            break;
        default:
            break;
    }
}

void AdditionalPanelController::FillBuildPanel() {
    RemoveIcons();
    const BuildingsState& buildings = state_->GetBuildings();
    const BuildingRecord& record = buildings.GetBuilding(building_);
    // building_ is zero-based and the resource names are one-based: building_ 2 gives "building3".
    const std::string number = std::to_string(building_ + 1);
    const std::string key = GetBenefitKey();
    // Three cases: a building that is not normal shows its own benefit text and icon, a gold
    // benefit shows the coin upgrade, and any other benefit goes by its key.
    if (!buildings.IsNormalBuilding(building_)) {
        SetText("BenefitDescription", "project/Buildings/building" + number + "/Benefit");
        firstIcon_ = MakeIcon("BenefitIconSample", "building" + number);
    } else if (record.benefit.kind == BuildingBenefit::Gold) {
        SetText("BenefitDescription", "project/Coins/Coin_Upgrade");
        firstIcon_ = MakeIcon("BenefitIconSample", "coin");
    } else {
        SetText("BenefitDescription", GetTextIdOf("BenefitDescription", key + "_normal"));
        firstIcon_ = MakeIcon("BenefitIconSample", ToLower(key));
    }
    // The build panel has a single icon and inserts it with a null anchor rather than before
    // "BenefitDone".
    panel_->GetChildList().InsertObjectsBefore({firstIcon_}, nullptr);
    FillCost(kBuildButton, "BuildPE", record.buildingCost);
}

void AdditionalPanelController::FillUpgradePanel() {
    RemoveIcons();
    const BuildingRecord& record = state_->GetBuildings().GetBuilding(building_);
    if (record.benefit.kind == BuildingBenefit::Gold) {
        // The current coin is one past buildingCoins: buildingCoins 2 gives "Coin3" and icon
        // suffix "coin3", while the upgraded side shows the plain coin.
        const std::string coin = std::to_string(record.buildingCoins + 1);
        SetText("BenefitDescription", "project/Coins/Coin" + coin);
        SetText("UpgradeDescription", "project/Coins/Coin_Upgrade");
        firstIcon_ = MakeIcon("BenefitIconSample", "coin" + coin);
        secondIcon_ = MakeIcon("UpgradedBenefitIconSample", "coin");
    } else {
        const std::string key = GetBenefitKey();
        SetText("BenefitDescription", GetTextIdOf("BenefitDescription", key + "_normal"));
        SetText("UpgradeDescription", GetTextIdOf("UpgradeDescription", key + "_upgrade"));
        firstIcon_ = MakeIcon("BenefitIconSample", ToLower(key));
        secondIcon_ = MakeIcon("UpgradedBenefitIconSample", ToLower(key) + "_upgrade");
    }
    InsertIcons();
    FillCost(kUpgradeButton, "UpgradePE", record.upgradingCost);
}

void AdditionalPanelController::FillDonePanel() {
    RemoveIcons();
    const BuildingsState& buildings = state_->GetBuildings();
    const BuildingRecord& record = buildings.GetBuilding(building_);
    const std::string number = std::to_string(building_ + 1);
    // The done panel shows only the upgraded side, so it fills one icon; its gold case counts from
    // upgradingCoins instead of buildingCoins.
    if (!buildings.IsNormalBuilding(building_)) {
        SetText("UpgradeDescription", "project/Buildings/building" + number + "/Benefit");
        firstIcon_ = MakeIcon("UpgradedBenefitIconSample", "building" + number);
    } else if (record.benefit.kind == BuildingBenefit::Gold) {
        const std::string coin = std::to_string(record.upgradingCoins + 1);
        SetText("UpgradeDescription", "project/Coins/Coin" + coin);
        firstIcon_ = MakeIcon("UpgradedBenefitIconSample", "coin" + coin);
    } else {
        const std::string key = GetBenefitKey();
        SetText("UpgradeDescription", GetTextIdOf("UpgradeDescription", key + "_upgrade"));
        firstIcon_ = MakeIcon("UpgradedBenefitIconSample", ToLower(key) + "_upgrade");
    }
    InsertIcons();
}

void AdditionalPanelController::FillCost(const std::string& buttonName, const std::string& emitterName,
                                         int32_t cost) const {
    const kol::TObjectList& objects = panel_->GetChildList();
    const bool tooExpensive = !state_->GetBuildings().CanPay(cost);
    const auto button = FindRequired<kol::TButton>(objects, buttonName);
    kol::impl::TButtonCore& core = button->GetCore();
    // The button is regrayed only on a change, and UpdateStateAtCursor then updates it for the
    // cursor's current position.
    if (core.IsGrayed() != tooExpensive) {
        core.SetGrayed(tooExpensive);
        core.UpdateStateAtCursor();
    }
    if (kol::TText* caption = button->GetCaption()) {
        // The caption shows the not-enough-stones label only when the stones fall short, and is
        // emptied otherwise.
        caption->SetText(tooExpensive ? kNotEnoughStonesLabel : "");
    }
    FindRequired<kol::TParticleEmitter>(objects, emitterName)->SetEnabled(!tooExpensive);
    // Only one of the two cost texts is enabled, the short one when the stones fall short, and
    // only that one gets the number.
    const auto coveredCost = FindRequired<kol::TText>(objects, "CostValue");
    const auto shortCost = FindRequired<kol::TText>(objects, "CostValueTooExpensive");
    coveredCost->SetEnabled(!tooExpensive);
    shortCost->SetEnabled(tooExpensive);
    ShowNumber(tooExpensive ? *shortCost : *coveredCost, cost);
}

void AdditionalPanelController::RemoveIcons() {
    // Both icons are reset even without a panel, so a dropped panel's icons are not carried into
    // the next.
    for (kol::RefCounterPtr<kol::TImage>* icon : {&firstIcon_, &secondIcon_}) {
        if (*icon && panel_) {
            panel_->GetChildList().Remove(**icon);
        }
        icon->Reset();
    }
}

kol::RefCounterPtr<kol::TImage> AdditionalPanelController::MakeIcon(const std::string& sampleName,
                                                                    const std::string& suffix) const {
    // The sample's required settings child gives the icon's layout, and its "Source" the image
    // name, which the suffix, such as "coin3", follows.
    const kol::RefCounterPtr<kol::SettingsNode> sample = panel_->GetSettings()->GetChildRequired(sampleName);
    const std::string source = sample->GetString("Source{ff}");
    return kol::MakeRef<kol::TImage>(screen_, sample, panel_.Get(), source + suffix);
}

void AdditionalPanelController::InsertIcons() const {
    kol::TObjectList& objects = panel_->GetChildList();
    kol::RefCounterPtr<kol::TImage> benefitDone;
    objects.FindObjectRecursive(kBenefitDone, benefitDone);
    kol::TObjectVector icons{firstIcon_};
    if (secondIcon_) {
        icons.push_back(secondIcon_);
    }
    objects.InsertObjectsBefore(icons, benefitDone.Get());
}

std::string AdditionalPanelController::GetTextIdOf(const std::string& textName,
                                                   const std::string& suffix) const {
    const auto text = FindRequired<kol::TText>(panel_->GetChildList(), textName);
    const kol::RefCounterPtr<kol::SettingsNode>& settings = text->GetSettings();
    bool missing = false;
    const std::string id = settings->GetString("TextId{ff}", std::string(), &missing);
    // A missing "TextId" raises through RaiseMissingChild rather than building an id without it.
    if (missing) {
        settings->RaiseMissingChild("TextId");
    }
    // The id is qualified against the text's settings path before the suffix, such as "_normal",
    // is added.
    return kol::QualifyTextId(text->GetSettingsPath(), id) + suffix;
}

void AdditionalPanelController::SetText(const std::string& textName, const std::string& textId) const {
    FindRequired<kol::TText>(panel_->GetChildList(), textName)->SetText(textId);
}

std::string AdditionalPanelController::GetBenefitKey() const {
    const BuildingBenefit& benefit = state_->GetBuildings().GetBuilding(building_).benefit;
    // Only the benefit "Tool2" depends on the mode: in a timed adventure it becomes "Tool2_timed",
    // otherwise "Tool2_zen".
    if (benefit.text != "Tool2") {
        return benefit.text;
    }
    return benefit.text + (state_->GetAdventure().IsTimedMode() ? "_timed" : "_zen");
}

}  // namespace Ombrion
