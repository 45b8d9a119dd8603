/*
 * On each show and update, asks the screen for its current board through the callback and hands it
 * to ModeBoardLog. The adventure's constructor adds a ToolUseLog over the tools panel.
 */
#include "game/playlog/ModeScreenLog.h"

#include <utility>

#include "game/board/field/FieldDrawer.h"
#include "game/modes/ToolLauncher.h"

namespace Ombrion {

ModeScreenLog::ModeScreenLog(kol::Screen& screen, std::function<MatchScreen&()> board)
    : board_(std::move(board)),
      subscription_(screen.GetEventSource(), static_cast<kol::ScreenEventSink*>(this)) {
    // Following at construction tells a board that is already on screen before any event arrives.
    boardLog_.Follow(board_());
}

ModeScreenLog::ModeScreenLog(AdventureScreen& screen, const GameState& state)
    : ModeScreenLog(screen, [&screen]() -> MatchScreen& { return screen.GetBoard(); }) {
    toolLog_ = std::make_unique<ToolUseLog>(screen.GetToolsPanel(), state);
}

ModeScreenLog::ModeScreenLog(TournamentScreen& screen)
    : ModeScreenLog(screen, [&screen]() -> MatchScreen& { return screen.GetBoard(); }) {}

ModeScreenLog::~ModeScreenLog() = default;

void ModeScreenLog::OnScreenShow(kol::Screen* /*screen*/, int /*parameter*/) {
    boardLog_.Follow(board_());
}

void ModeScreenLog::OnScreenUpdate(kol::Screen* /*screen*/, float /*seconds*/) {
    MatchScreen& board = board_();
    boardLog_.Follow(board);
    if (toolLog_) {
        // The tool log runs before the board's AfterUpdate, so a tool ending this frame names
        // itself in the rest line told in the same frame.
        toolLog_->AfterUpdate(&boardLog_.GetStateLog(),
                              board.GetFieldDrawer().GetLayer(ToolLauncher::kToolLayer));
    }
    boardLog_.AfterUpdate();
}

}  // namespace Ombrion
