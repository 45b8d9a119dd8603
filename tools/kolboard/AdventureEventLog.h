#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"
#include "tools/kolboard/PopupLog.h"

namespace Ombrion {

// Tells the log what happens to the adventure's level and which popups come
// over it (PopupLog), so that whoever drives kolboard can wait for it: "Level
// 1 starts with a time limit of 90 s." ("without a time limit" in zen play)
// when a board of the level has appeared, "Level 1 is solved." and "The time
// of level 1 is up.".
class AdventureEventLog : public GameStateEventSink {
public:
    // Listens to the progress and to every screen of the manager.
    AdventureEventLog(GameState& state, kol::ScreenManager& manager);

    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnLevelSolved(GameState& state, int32_t mode) override;
    void OnTimeUp(GameState& state, int32_t mode) override;

private:
    PopupLog popups_;
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
