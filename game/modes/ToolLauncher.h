#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/FieldDrawContext.h"
#include "game/modes/ToolsPanelController.h"
#include "game/modes/ToolsPanelControllerEventSink.h"
#include "game/state/GameState.h"
#include "game/ui/TimePanelController.h"

namespace Ombrion {

// Turns the tools panel's requests into action on the board. No tool acts on
// the board yet: every drop is refused with the sound "tool_disabled", nothing
// is charged, and so the panel starts no cooldown.
class ToolLauncher : public kol::RefCounter, public ToolsPanelControllerEventSink {
public:
    // Listens to the panel until it goes; the panel outlives it.
    ToolLauncher(const kol::RefCounterPtr<FieldDrawContext>& context, ToolsPanelController& panel,
                 TimePanelController& timePanel, const kol::RefCounterPtr<GameState>& state);
    ToolLauncher(const ToolLauncher&) = delete;
    ToolLauncher& operator=(const ToolLauncher&) = delete;

    void OnToolDropped(ToolsPanelController& panel, ToolDropEvent& drop) override;

private:
    kol::RefCounterPtr<FieldDrawContext> context_;
    kol::EventSubscription panelSubscription_;
};

}  // namespace Ombrion
