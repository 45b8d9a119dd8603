#include "game/modes/ToolLauncher.h"

#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/MatchResourceScreen.h"

namespace Ombrion {

namespace {

constexpr const char* kRefusedSound = "tool_disabled";

}  // namespace

ToolLauncher::ToolLauncher(const kol::RefCounterPtr<FieldDrawContext>& context, ToolsPanelController& panel,
                           TimePanelController& /*timePanel*/, const kol::RefCounterPtr<GameState>& /*state*/)
    : context_(context), panelSubscription_(panel, static_cast<ToolsPanelControllerEventSink*>(this)) {}

void ToolLauncher::OnToolDropped(ToolsPanelController& /*panel*/, ToolDropEvent& drop) {
    drop.launched = false;
    context_->GetScreen().GetContext().GetSoundEngine().Play(kRefusedSound);
}

}  // namespace Ombrion
