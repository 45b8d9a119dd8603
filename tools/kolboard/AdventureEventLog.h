#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"

namespace Ombrion {

// Tells the log what happens to the adventure's level and which popups come
// over it, so that whoever drives kolboard can wait for it: "Level 1 starts
// with a time limit of 90 s." ("without a time limit" in zen play) when a
// board of the level has appeared, "Level 1 is solved.", "The time of level 1
// is up.", "The popup <layout> is shown." once a popup has opened and "The
// popup <layout> closes." when it is asked to close.
class AdventureEventLog : public GameStateEventSink, public kol::ScreenEventSink {
public:
    // Listens to the progress and to every screen of the manager.
    AdventureEventLog(GameState& state, kol::ScreenManager& manager);

    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnLevelSolved(GameState& state, int32_t mode) override;
    void OnTimeUp(GameState& state, int32_t mode) override;

    void OnScreenShown(kol::Screen* screen) override;
    void OnScreenClose(kol::Screen* screen) override;

private:
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
