#include "game/modes/ToolsPanelController.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "engine/ui/TObjectList.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateExtension.h"
#include "game/ui/ProjectText.h"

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
// The tooltip stands above the slot, this far to the left of it.
constexpr float kTooltipGap = 5.0f;

template <typename T>
kol::RefCounterPtr<T> FindRequired(const kol::TObjectList& list, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (!list.FindObjectRecursive(name, object)) {
        kol::RaiseTObjectNotFound<T>(name);
    }
    return object;
}

template <typename T>
kol::RefCounterPtr<T> FindOptional(const kol::TObjectList& list, const std::string& name) {
    kol::RefCounterPtr<T> object;
    list.FindObjectRecursive(name, object);
    return object;
}

void Hide(const kol::RefCounterPtr<kol::TImage>& image) {
    if (image) {
        image->SetEnabled(false);
    }
}

// The number in a tool's text ids: the Time tool and the Octopus share 2.
int32_t GetToolTextNumber(int32_t kind) {
    return kind <= ToolKind::Time ? kind + 1 : kind;
}

}  // namespace

ToolsPanelController::ToolsPanelController(GameScreen& screen, const kol::RefCounterPtr<GameState>& state,
                                           int32_t mode, ToolAccountPanelController& accountPanel)
    : screen_(&screen), state_(state), mode_(mode), accountPanel_(&accountPanel) {
    FindPanels();
    const kol::TObjectList& list = mainPart_->GetChildList();
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        FindSlotImages(kind);
    }
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        FindSlotEmitters(kind);
    }
    timeDisabled_ = FindRequired<kol::TImage>(list, kTimeDisabled);
    MakeCostDrawers(*FindRequired<kol::TParticleEmitter>(list, kCostEffect));
    const int system = kol::PlatformSingleton::GetCurrentOperatingSystem();
    if (system < kFirstMobileSystem || system > kLastMobileSystem) {
        tooltipController_ = kol::MakeRef<kol::TooltipController>(kTooltipLayout, screen, this);
        tooltipController_->GetTooltip().SetBindingPos({0.0f, 1.0f});
    }
}

ToolsPanelController::~ToolsPanelController() = default;

void ToolsPanelController::FindPanels() {
    kol::RefCounterPtr<kol::TPanel> tools = FindRequired<kol::TPanel>(screen_->GetObjects(), kToolsPanel);
    mainPart_ = FindRequired<kol::TPanel>(tools->GetChildList(), kMainPart);
}

// Both looks of a slot's images are hidden first: the frame shows the one
// of the tool's variant that fits.
void ToolsPanelController::FindSlotImages(int32_t kind) {
    const kol::TObjectList& list = mainPart_->GetChildList();
    const std::string name = GetToolName(kind);
    const std::string upgrade = name + kUpgrade;
    for (const std::string& variant : {name, upgrade}) {
        for (const char* letter : {"A", "I", "G"}) {
            Hide(FindOptional<kol::TImage>(list, variant + letter));
        }
    }
    const std::string& chosen = IsUpgraded(kind) ? upgrade : name;
    Slot& slot = slots_[kind];
    slot.active = FindRequired<kol::TImage>(list, chosen + "A");
    slot.inactive = FindRequired<kol::TImage>(list, chosen + "I");
    slot.grab = FindOptional<kol::TImage>(list, chosen + "G");
}

void ToolsPanelController::FindSlotEmitters(int32_t kind) {
    const kol::TObjectList& list = mainPart_->GetChildList();
    const std::string name = GetToolName(kind);
    Slot& slot = slots_[kind];
    slot.light = FindRequired<kol::TParticleEmitter>(list, name + "L");
    slot.idle = FindRequired<kol::TParticleEmitter>(list, name + "F");
}

void ToolsPanelController::MakeCostDrawers(const kol::TParticleEmitter& costEffect) {
    kol::TObjectList& list = mainPart_->GetChildList();
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        const std::string name = GetToolName(kind);
        Slot& slot = slots_[kind];
        slot.light->GetEmitter().SetEmitting(false);
        slot.idle->GetEmitter().SetEmitting(false);
        slot.cost = kol::MakeRef<ToolCostDrawer>(costEffect, FindRequired<kol::TText>(list, name + "C"), list,
                                                 FindOptional<kol::TImage>(list, name + "BC"),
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
    return mode_ == GameMode::Tournament || state_->GetToolRecord(kind).level == kUpgradedLevel;
}

bool ToolsPanelController::IsPaidFor(int32_t kind) const {
    return accountPanel_->GetShownBalance() >= int64_t{state_->GetToolRecord(kind).cost};
}

bool ToolsPanelController::IsCoolingDown(int32_t kind) const {
    const std::optional<float>& lastUse = lastUse_[kind];
    return lastUse && state_->GetToolRecord(kind).reuseTime > screen_->GetClock().time - *lastUse;
}

bool ToolsPanelController::IsToolReady(int32_t kind) const {
    return state_->GetExtension(mode_).GetToolState(kind) == GameStateExtension::Usable && IsPaidFor(kind) &&
           !IsCoolingDown(kind);
}

void ToolsPanelController::Update(float dt, int32_t playState) {
    if (tooltipController_) {
        tooltipController_->Update();
    }
    if (KeepsLastLook(playState)) {
        return;
    }
    timeDisabled_->SetEnabled(false);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        UpdateSlot(kind, dt);
    }
}

bool ToolsPanelController::KeepsLastLook(int32_t playState) const {
    const Slot& first = slots_[0];
    return playState >= Solved && first.active->IsEnabled() != first.inactive->IsEnabled();
}

void ToolsPanelController::UpdateSlot(int32_t kind, float dt) const {
    switch (state_->GetExtension(mode_).GetToolState(kind)) {
        case GameStateExtension::Usable:
            ShowUsable(kind);
            break;
        case GameStateExtension::ShownNotUsable:
            ShowNotUsable(kind);
            break;
        default:
            HideSlot(kind);
            break;
    }
    slots_[kind].cost->FadeIn(2.0f * dt);
}

// The light plays once as the tool becomes ready, not in every frame of a
// cooldown that a paid-for tool waits through.
void ToolsPanelController::ShowUsable(int32_t kind) const {
    const Slot& slot = slots_[kind];
    const bool paidFor = IsPaidFor(kind);
    const bool ready = paidFor && !IsCoolingDown(kind);
    if (ready && !slot.active->IsEnabled() && state_->GetToolRecord(kind).level != kUpgradedLevel) {
        slot.light->Reset();
    }
    slot.active->SetEnabled(ready);
    slot.inactive->SetEnabled(!ready);
    slot.cost->SetShown(true);
    slot.cost->SetActive(paidFor);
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

void ToolsPanelController::DrawTooltip() {
    if (tooltipController_) {
        tooltipController_->GetTooltip().Draw();
    }
}

int32_t ToolsPanelController::FindSlotAt(const kol::FloatPoint& world) const {
    const GameStateExtension& level = state_->GetExtension(mode_);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        if (level.GetToolState(kind) != GameStateExtension::Hidden &&
            kol::IsPointInRect(world, slots_[kind].active->GetBounds())) {
            return kind;
        }
    }
    return -1;
}

bool ToolsPanelController::HasTooltipAt(const kol::FloatPoint& world) {
    const int32_t kind = FindSlotAt(world);
    return kind >= 0 && state_->GetExtension(mode_).GetToolState(kind) == GameStateExtension::Usable;
}

// "ToolTooltips/Tool<n>", the mode for the Time tool and the Octopus, and the
// tool's level; the tooltip stands above the slot's I image.
void ToolsPanelController::GetTooltipText(const kol::FloatPoint& world, std::string& text,
                                          std::string& header) {
    header.clear();
    text.clear();
    const int32_t kind = FindSlotAt(world);
    if (kind < 0 || !tooltipController_) {
        return;
    }
    std::string id = "ToolTooltips/Tool" + std::to_string(GetToolTextNumber(kind));
    if (kind == ToolKind::Time || kind == ToolKind::Octopus) {
        const bool timed = mode_ == GameMode::Tournament || state_->GetAdventure().IsTimedMode();
        id += timed ? "_timed" : "_zen";
    }
    id += state_->GetToolRecord(kind).level == kUpgradedLevel ? "_upgrade" : "_normal";
    text = FindProjectText(id);
    const kol::FloatRect bounds = slots_[kind].inactive->GetBounds();
    tooltipController_->GetTooltip().SetTargetPosition({bounds.left - kTooltipGap, bounds.top});
}

}  // namespace Ombrion
