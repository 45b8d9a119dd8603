#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"

namespace Ombrion {

// Tells the log what happens to the tournament's levels, so that whoever
// drives a program of the game can wait for it:
// "Tournament level 2 starts with a time limit of 65 s." when a board of the
// level has appeared, "Tournament level 2 is solved.", "The time of
// tournament level 2 is up." and, once the end popup has opened, "The end
// popup shows the score 1,230." with the score as the popup shows it.
class TournamentEventLog : public GameStateEventSink, public kol::ScreenEventSink {
public:
    // Listens to the progress and to every screen of the manager, which
    // outlive the log. A PopupLog made before it tells the end popup shown
    // before its score.
    TournamentEventLog(GameState& state, kol::ScreenManager& manager);

    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnLevelSolved(GameState& state, int32_t mode) override;
    void OnTimeUp(GameState& state, int32_t mode) override;

    void OnScreenShown(kol::Screen* screen) override;

private:
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
