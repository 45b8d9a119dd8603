#pragma once

#include <memory>

#include "engine/stdscreens/ScreenManager.h"
#include "game/construction/ConstructionUIScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/playlog/AdventureEventLog.h"
#include "game/playlog/ConstructionEventLog.h"
#include "game/playlog/ModeScreenLog.h"
#include "game/playlog/PopupLog.h"
#include "game/playlog/TournamentEventLog.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The log of a run's play, for whoever drives a program of the game from
// outside: the popups over every screen (PopupLog), the adventure's and the
// tournament's levels (AdventureEventLog, TournamentEventLog), and for each
// screen the program hands it, its boards and tools (ModeScreenLog) or the
// construction (ConstructionEventLog). The logs listen to the screens'
// events, so the screens stay as the game makes them.
class PlayLog {
public:
    // The manager and the progress outlive the log.
    PlayLog(kol::ScreenManager& manager, GameState& state);
    ~PlayLog();
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    // Each screen handed outlives the log, or is handed again (or another in
    // its place) before it goes.
    void FollowAdventure(AdventureScreen& screen);
    void FollowTournament(TournamentScreen& screen);
    void FollowConstruction(ConstructionUIScreen& screen);
    // Stops following the screens handed, before they go.
    void ForgetScreens();

private:
    GameState& state_;
    // Made first, so that a popup is told shown before what it shows.
    PopupLog popups_;
    AdventureEventLog adventureEvents_;
    TournamentEventLog tournamentEvents_;
    std::unique_ptr<ModeScreenLog> adventure_;
    std::unique_ptr<ModeScreenLog> tournament_;
    std::unique_ptr<ConstructionEventLog> construction_;
};

}  // namespace Ombrion
