/*
 * Polls the construction screen on each show and update. The buildings' states and the stones are
 * told only when they differ from what was told last, the building positions once per show, the
 * screen's buttons once they have held still inside the screen, and each side panel's buttons once
 * it rests. Showing the screen resets what was told, so each new show repeats the lines. Button
 * positions are the centres of their bounds, rounded to whole units.
 */
#include "game/playlog/ConstructionEventLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TButton.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// The side panels' buttons that lead somewhere.
constexpr const char* kPanelButtons[] = {"GetBlueprint", "Build", "Upgrade"};

// The screen's buttons that lead somewhere.
constexpr const char* kScreenButtons[] = {"Menu", "Zoom", "Play"};

kol::FloatPoint GetCentre(const kol::TButton& button) {
    const kol::FloatRect bounds = button.GetBounds();
    // A button spanning x 100 to 140 and y 20 to 60 has its centre at (120, 40).
    return {(bounds.left + bounds.right) / 2.0f, (bounds.top + bounds.bottom) / 2.0f};
}

std::string ShowPoint(const kol::FloatPoint& point) {
    // Rounds to the nearest whole unit, so 119.6 reads 120.
    return "(" + std::to_string(std::lround(point.x)) + ", " + std::to_string(std::lround(point.y)) + ")";
}

}  // namespace

ConstructionEventLog::ConstructionEventLog(ConstructionUIScreen& screen, const GameState& state)
    : screen_(screen),
      state_(state),
      subscription_(screen.GetEventSource(), static_cast<kol::ScreenEventSink*>(this)) {}

void ConstructionEventLog::OnScreenShown(kol::Screen* /*screen*/) {
    // Clearing what was told makes this show tell the states and the stones even when they have
    // not changed since the last show.
    loggedStates_.clear();
    loggedStones_ = -1;
    buttonsLogged_ = false;
    lastButtonPoints_.clear();
    LogStates();
    LogStones();
    LogBuildingPositions();
}

void ConstructionEventLog::OnScreenUpdate(kol::Screen* /*screen*/, float /*seconds*/) {
    LogStates();
    LogStones();
    LogButtonPositions();
    LogSidePanel();
}

std::string ConstructionEventLog::DescribeStates() const {
    const BuildingsState& buildings = state_.GetBuildings();
    std::string states;
    for (int32_t i = 0; i < buildings.GetTotalCount(); ++i) {
        // Codes are joined by single spaces with none before the first, so three buildings read
        // like "1 0 2".
        states += (i == 0 ? "" : " ") + std::to_string(buildings.GetBuilding(i).state);
    }
    return states;
}

void ConstructionEventLog::LogStates() {
    const std::string states = DescribeStates();
    // Comparing the joined text catches a change in any one building's state with one test.
    if (states == loggedStates_) {
        return;
    }
    loggedStates_ = states;
    kol::GetDebugLog(kol::LogSeverityInfo) << "The construction's buildings: " << states;
}

void ConstructionEventLog::LogStones() {
    const int32_t stones = state_.GetAdventure().GetStonesCount();
    if (stones == loggedStones_) {
        return;
    }
    loggedStones_ = stones;
    kol::GetDebugLog(kol::LogSeverityInfo) << "The player holds " << stones << " building stones.";
}

void ConstructionEventLog::LogBuildingPositions() const {
    const BuildingsState& buildings = state_.GetBuildings();
    for (int32_t i = 0; i < buildings.GetTotalCount(); ++i) {
        // Buildings are numbered from 1 for the reader, while the map is asked by index from 0.
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "Building " << i + 1 << " stands at "
            << ShowPoint(screen_.GetMap().GetBuildingWindowPosition(i)) << " of the window.";
    }
}

// The buttons slide in with their panel: they are told once they stand still
// inside the screen.
void ConstructionEventLog::LogButtonPositions() {
    if (buttonsLogged_) {
        return;
    }
    std::vector<kol::FloatPoint> points;
    for (const char* name : kScreenButtons) {
        points.push_back(
            GetCentre(*kol::FindRequiredObjectRecursive<kol::TButton>(screen_.GetObjects(), name)));
    }
    const kol::FloatRect layout = screen_.GetBounds();
    // A centre counts as inside within half-open bounds: left and top included, right and bottom
    // excluded.
    const bool inside = std::all_of(points.begin(), points.end(), [&](const kol::FloatPoint& point) {
        return point.x >= layout.left && point.x < layout.right && point.y >= layout.top &&
               point.y < layout.bottom;
    });
    // The buttons are told only on a frame whose centres all lie inside and match those of the
    // frame before. While the panel still slides, each frame stores its points and defers the
    // line.
    if (!inside || points != lastButtonPoints_) {
        lastButtonPoints_ = points;
        return;
    }
    // Set before telling, so the buttons are told once per show until OnScreenShown clears it.
    buttonsLogged_ = true;
    for (size_t i = 0; i < points.size(); ++i) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The button " << kScreenButtons[i] << " stands at "
                                               << ShowPoint(points[i]) << " of the screen's layout.";
    }
}

// A panel is told each time it has slid in, so that its buttons stand where
// the log says.
void ConstructionEventLog::LogSidePanel() {
    const AdditionalPanelController& panels = screen_.GetSidePanels();
    const kol::RefCounterPtr<kol::TPanel>& panel = panels.GetPanel();
    // While no panel rests, the record is cleared, so a panel that slides in again, even the same
    // one, is told anew.
    if (!panel || panels.IsAnimating()) {
        loggedPanel_ = nullptr;
        return;
    }
    // Panels are compared by address: the same resting panel is told once per stay in view.
    if (panel.Get() == loggedPanel_) {
        return;
    }
    loggedPanel_ = panel.Get();
    for (const char* name : kPanelButtons) {
        const auto button = kol::FindOptionalObjectRecursive<kol::TButton>(panel->GetChildList(), name);
        // A panel need not hold every listed button; the missing ones are passed over.
        if (!button) {
            continue;
        }
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The side panel " << panel->GetId() << " shows its button " << name << " at "
            << ShowPoint(GetCentre(*button)) << " of the screen's layout.";
    }
}

}  // namespace Ombrion
