#pragma once

#include <cstdint>
#include <string>

#include "game/board/screen/TutorialPopupHost.h"
#include "game/modes/ToolSlotView.h"
#include "game/modes/ToolStatus.h"
#include "game/modes/ToolTooltip.h"
#include "game/modes/ToolsPanelDropout.h"
#include "game/state/GameState.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

// The tutorial popups of the tools panel, each shown once for a player and
// never in the tournament, pointing at its tool's slot from the side of the
// board: a tool's hint ("howtoplay_tool<name>_normal", ToolStatus::GetTextName)
// and, for a press on a tool not earned yet, the one of the tools to come
// ("howtoplay_laterboni"). A popup takes the place of the tooltip, and the
// drop-out stays out while it shows.
class ToolTutorials {
public:
    // Everything given outlives it; the drop-out is null but on the small
    // form factor.
    ToolTutorials(GameState& state, const ToolStatus& status, TutorialPopupHost& host, ToolTooltip& tooltip,
                  ToolsPanelDropout* dropout);

    void ShowHint(int32_t kind, const ToolSlotView& slot);
    void ShowLaterTools(int32_t kind, const ToolSlotView& slot);

private:
    void Show(int32_t kind, const ToolSlotView& slot, const std::string& tutorialId);
    // Runs the popup modally, with the drop-out held out.
    void Run(const kol::RefCounterPtr<TutorialPopup>& popup);

    GameState& state_;
    const ToolStatus& status_;
    TutorialPopupHost& host_;
    ToolTooltip& tooltip_;
    ToolsPanelDropout* dropout_;
};

}  // namespace Ombrion
