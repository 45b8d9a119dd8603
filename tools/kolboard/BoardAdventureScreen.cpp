#include "tools/kolboard/BoardAdventureScreen.h"

#include <utility>

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "game/board/FieldDrawer.h"
#include "game/board/MatchScreen.h"
#include "game/modes/ToolLauncher.h"

namespace Ombrion {

BoardAdventureScreen::BoardAdventureScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                           GameScreenShell& shell, const kol::RefCounterPtr<GameState>& state,
                                           kol::ProgressInfo progress)
    : AdventureScreen(manager, shell, state, std::move(progress)), toolLog_(GetToolsPanel(), *state) {
    FollowBoard();
}

BoardAdventureScreen::~BoardAdventureScreen() = default;

void BoardAdventureScreen::Update() {
    FollowBoard();
    AdventureScreen::Update();
    FollowBoard();
    toolLog_.AfterUpdate(stateLog_.get(), GetBoard().GetFieldDrawer().GetLayer(ToolLauncher::kToolLayer));
    stateLog_->AfterUpdate();
}

void BoardAdventureScreen::FollowBoard() {
    MatchScreen& board = GetBoard();
    if (&board.GetMatchLogic() == followed_.Get()) {
        return;
    }
    stateLog_.reset();
    followed_ = kol::RefCounterPtr<MatchLogic>(&board.GetMatchLogic());
    stateLog_ =
        std::make_unique<BoardStateLog>(*followed_, board.GetMatchScreenEvents(), BoardStateLog::Cells::Told);
    TellPlacement(board.GetFieldDrawContext());
}

void BoardAdventureScreen::TellPlacement(const FieldDrawContext& placement) {
    const kol::FloatPoint topLeft = placement.CellToScreen({0.0f, 0.0f});
    const kol::FloatPoint& cellSize = placement.GetCellSize();
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "The board's grid starts at (" << kol::FloatToString(topLeft.x) << ", "
        << kol::FloatToString(topLeft.y) << ") of the screen, in cells of " << kol::FloatToString(cellSize.x)
        << " x " << kol::FloatToString(cellSize.y) << ".";
}

}  // namespace Ombrion
