#include "game/modes/ToolTooltip.h"

#include "engine/core/resources/PlatformSingleton.h"
#include "game/board/field/ScaleByWorldFactor.h"
#include "game/modes/ToolInHand.h"
#include "game/ui/ProjectText.h"

namespace Ombrion {

namespace {

constexpr const char* kTooltipLayout = "project/Tooltips/TooltipGame";
constexpr const char* kTooltipPrefix = "ToolTooltips/Tool";
// The operating systems that show tooltips only for a tool in hand.
constexpr int kFirstMobileSystem = 2;
constexpr int kLastMobileSystem = 3;
// The tooltip stands above the slot, this far to the left of it.
constexpr float kTooltipGap = 5.0f;
// The tooltip of a tool in hand stands this far inside the slot's lower corner.
constexpr float kInUseGap = 10.0f;

bool IsMobileSystem() {
    const int system = kol::PlatformSingleton::GetCurrentOperatingSystem();
    return system >= kFirstMobileSystem && system <= kLastMobileSystem;
}

}  // namespace

ToolTooltip::ToolTooltip(kol::Screen& screen, const ToolStatus& status)
    : status_(status), tooltip_(screen, kTooltipLayout) {}

void ToolTooltip::ShowOverSlot(int32_t kind, const ToolSlotView& slot) {
    if (IsMobileSystem() || !status_.IsUsable(kind)) {
        Hide();
        return;
    }
    ShowText(kind, false);
    const kol::FloatRect bounds = slot.GetInactive()->GetBounds();
    tooltip_.SetTargetPosition({bounds.left - kTooltipGap, bounds.top});
    tooltip_.SetBindingPos({0.0f, 1.0f});
}

// Kept inside the window as well: hung from a slot at the bottom of the
// screen, it would leave it.
void ToolTooltip::ShowInHand(int32_t kind, const ToolSlotView& slot) {
    if (!status_.IsUsable(kind)) {
        Hide();
        return;
    }
    ShowText(kind, true);
    const kol::FloatRect bounds = slot.GetActive()->GetBounds();
    const bool leftHanded = IsPlayerLeftHanded();
    const kol::FloatPoint gap = ScaleByWorldFactor({leftHanded ? -kInUseGap : kInUseGap, -kInUseGap});
    tooltip_.SetTargetPosition({(leftHanded ? bounds.right : bounds.left) + gap.x, bounds.bottom + gap.y});
    tooltip_.SetBindingPos(IsMobileSystem() ? kol::FloatPoint{leftHanded ? 0.0f : 1.0f, 1.0f}
                                            : kol::FloatPoint{});
}

void ToolTooltip::Hide() {
    tooltip_.Hide();
}

void ToolTooltip::Draw() {
    tooltip_.Draw();
}

void ToolTooltip::ShowText(int32_t kind, bool inHand) {
    tooltip_.Show(FindProjectText(GetTextId(kind, inHand)), "");
}

std::string ToolTooltip::GetTextId(int32_t kind, bool inHand) const {
    std::string id = std::string(kTooltipPrefix) + status_.GetTextName(kind);
    id += status_.IsAtUpgradeLevel(kind) ? "_upgrade" : "_normal";
    if (inHand) {
        id += "_inuse";
    }
    return id;
}

}  // namespace Ombrion
