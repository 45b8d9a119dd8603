/*
 * Extends the adventure screen with a board log and a tool log. Each update follows the current
 * board before and after the base update, so a board replaced during the update is followed at
 * once. It then passes the tool log the board log's state log and the tool layer, before the board
 * log's own after-update step.
 */
#include "tools/kolboard/BoardAdventureScreen.h"

#include <utility>

#include "game/board/FieldDrawer.h"
#include "game/board/MatchScreen.h"
#include "game/modes/ToolLauncher.h"

namespace Ombrion {

BoardAdventureScreen::BoardAdventureScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                           GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state,
                                           kol::ProgressInfo progress)
    : AdventureScreen(manager, shell, state, std::move(progress)), toolLog_(GetToolsPanel(), *state) {
    // The board built by the base constructor is followed from the start.
    boardLog_.Follow(GetBoard());
}

BoardAdventureScreen::~BoardAdventureScreen() = default;

void BoardAdventureScreen::Update() {
    boardLog_.Follow(GetBoard());
    AdventureScreen::Update();
    boardLog_.Follow(GetBoard());
    toolLog_.AfterUpdate(&boardLog_.GetStateLog(),
                         GetBoard().GetFieldDrawer().GetLayer(ToolLauncher::kToolLayer));
    boardLog_.AfterUpdate();
}

}  // namespace Ombrion
