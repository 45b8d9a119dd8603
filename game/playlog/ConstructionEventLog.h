#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "game/construction/ConstructionUIScreen.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Tells the log what the construction screen shows, so that whoever drives a
// program of the game can wait for it and find where to click. When the
// screen is shown: "The construction's buildings: 1 0 0 ..." (each building's
// state code by index), "The player holds 3 building stones." and "Building
// <N> stands at (x, y) of the window."; once the buttons that lead somewhere
// stand still inside the screen, "The button <Menu> stands at (x, y) of the
// screen's layout."; after every change of a state or of the stones, the
// buildings or the stones again; each time a side panel has slid in, "The
// side panel <name> shows its button <Build> at (x, y) of the screen's
// layout." for each of its buttons. The popups over it are PopupLog's.
class ConstructionEventLog : public kol::ScreenEventSink {
public:
    // The screen and the progress outlive the log.
    ConstructionEventLog(ConstructionUIScreen& screen, const GameState& state);

    void OnScreenShown(kol::Screen* screen) override;
    void OnScreenUpdate(kol::Screen* screen, float seconds) override;

private:
    std::string DescribeStates() const;
    void LogStates();
    void LogStones();
    void LogBuildingPositions() const;
    void LogButtonPositions();
    void LogSidePanel();

    ConstructionUIScreen& screen_;
    const GameState& state_;
    std::string loggedStates_;
    // The stones told last; -1 before the screen is shown.
    int32_t loggedStones_ = -1;
    bool buttonsLogged_ = false;
    // The buttons' centres of the frame before, to tell them once they stand still.
    std::vector<kol::FloatPoint> lastButtonPoints_;
    // The panel resting in view whose buttons were logged; none while no panel rests.
    const void* loggedPanel_ = nullptr;
    kol::EventSubscription subscription_;
};

}  // namespace Ombrion
