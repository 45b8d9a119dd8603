#pragma once

#include <cstdint>
#include <string>

#include "engine/screens/Screen.h"
#include "engine/ui/Tooltip.h"
#include "game/modes/ToolSlotView.h"
#include "game/modes/ToolStatus.h"

namespace Ombrion {

// The tooltip of a tool ("project/Tooltips/TooltipGame"): over the slot the
// pointer rests on, above it and a little to its left, or for the tool in
// hand inside the slot's lower corner on the side of the hand. Only a tool
// the mode lets the player use has one, and a mobile system, where no
// pointer rests, shows only the tooltip of the tool in hand. Its text is
// "ToolTooltips/Tool<name>" (ToolStatus::GetTextName), then the tool's level
// ("_normal", "_upgrade"), then "_inuse" for the tool in hand.
class ToolTooltip {
public:
    // The screen and the status outlive it.
    ToolTooltip(kol::Screen& screen, const ToolStatus& status);

    // Show the tooltip of the tool, or hide the tooltip where the tool has none.
    void ShowOverSlot(int32_t kind, const ToolSlotView& slot);
    void ShowInHand(int32_t kind, const ToolSlotView& slot);
    void Hide();
    void Draw();

    const kol::Tooltip& Get() const { return tooltip_; }

private:
    void ShowText(int32_t kind, bool inHand);
    std::string GetTextId(int32_t kind, bool inHand) const;

    const ToolStatus& status_;
    kol::Tooltip tooltip_;
};

}  // namespace Ombrion
