/*
 * Replaces its BoardStateLog whenever the screen plays a board whose rules differ from those held,
 * and tells the new board's grid placement at that moment. Seeing the same rules again changes
 * nothing.
 */
#include "game/playlog/ModeBoardLog.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"

namespace Ombrion {

void ModeBoardLog::Follow(MatchScreen& board) {
    if (&board.GetMatchLogic() == followed_.Get()) {
        return;
    }
    // Destroying the old state log first ends its subscriptions while followed_ still holds the
    // rules it listens to.
    stateLog_.reset();
    followed_ = kol::RefCounterPtr<MatchLogic>(&board.GetMatchLogic());
    stateLog_ =
        std::make_unique<BoardStateLog>(*followed_, board.GetMatchScreenEvents(), BoardStateLog::Cells::Told);
    TellPlacement(board.GetFieldDrawContext());
}

void ModeBoardLog::AfterUpdate() const {
    stateLog_->AfterUpdate();
}

void ModeBoardLog::TellPlacement(const FieldDrawContext& placement) {
    const kol::FloatPoint topLeft = placement.CellToScreen({0.0f, 0.0f});
    const kol::FloatPoint& cellSize = placement.GetCellSize();
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "The board's grid starts at (" << kol::FloatToString(topLeft.x) << ", "
        << kol::FloatToString(topLeft.y) << ") of the screen, in cells of " << kol::FloatToString(cellSize.x)
        << " x " << kol::FloatToString(cellSize.y) << ".";
}

}  // namespace Ombrion
