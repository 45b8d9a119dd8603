/*
 * Keeps the board log on the tournament's current board: it is pointed at GetBoard() on
 * construction, on each show and after each base update.
 */
#include "tools/kolboard/BoardTournamentScreen.h"

#include <utility>

namespace Ombrion {

BoardTournamentScreen::BoardTournamentScreen(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                                             GameScreenShell& shell,
                                             const kol::RefCounterPtr<GameState>& state,
                                             kol::ProgressInfo progress)
    : TournamentScreen(manager, shell, state, std::move(progress)) {
    boardLog_.Follow(GetBoard());
}

void BoardTournamentScreen::Update() {
    TournamentScreen::Update();
    // Following again before AfterUpdate lets a board replaced during this update be logged in the
    // same frame.
    boardLog_.Follow(GetBoard());
    boardLog_.AfterUpdate();
}

void BoardTournamentScreen::OnShow(int parameter) {
    TournamentScreen::OnShow(parameter);
    boardLog_.Follow(GetBoard());
}

}  // namespace Ombrion
