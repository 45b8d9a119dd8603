#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/FadingEffect.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TScreen.h"
#include "game/construction/BuildingView.h"
#include "game/construction/ConstructionScreenEventSink.h"
#include "game/construction/SelectedBuildingAnimator.h"
#include "game/construction/ViewAnimator.h"
#include "game/construction/ViewAnimatorEventSink.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The building map: one view per building, a press picks the nearest
// building, the view zooms onto the selected one, highlights light buildings
// up and fireworks play over a building that was just built or upgraded.
// Layout "project/Screens/Construction"; its properties give
// "SelectionThreshold{ff}" (world units before the graphics set's scale),
// "Zoom{ff}", "ZoomAnimationTime", the highlight's tuning and
// "BuildingCentreOffset{ff}": a building's map position is the top-left corner
// of its images, and a press is measured from, and the view zooms onto, that
// position moved by this offset (0, 0 when absent), the middle of the
// building in the layout's art. The zoom moves
// a world projection of the screen's own: the layout's "WorldProjection{ff}",
// or else a copy of the context's.
class ConstructionScreen : public kol::TScreen,
                           public kol::EventSourceT<ConstructionScreenEventSink>,
                           public ViewAnimatorEventSink {
public:
    static constexpr const char* kLayoutPath = "project/Screens/Construction";

    ConstructionScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                       const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress);
    // The map of another layout.
    ConstructionScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                       const kol::RefCounterPtr<GameState>& state, const std::string& layoutPath,
                       kol::ProgressInfo progress);
    ~ConstructionScreen() override;
    ConstructionScreen(const ConstructionScreen&) = delete;
    ConstructionScreen& operator=(const ConstructionScreen&) = delete;

    // Toggles the selection of the building and zooms out; the zoom onto the
    // new selection follows once the view is out. -1 clears the selection.
    // The building-index operations throw std::out_of_range for an index
    // without a building.
    void Select(int32_t index);
    // Clears the selection and zooms out, at once with immediate.
    void Deselect(bool immediate);
    // Shows the building in the state; with animate, as just built or
    // upgraded, and a highlight of a building entering state 3 or 4 ends.
    void SetBuildingState(int32_t state, int32_t index, bool animate);
    // The building's animations are awaited: OnBuildingAnimationFinished
    // fires once they have ended.
    void AddPending(int32_t index);
    // Lights the building up unless it is lit already; nothing for -1.
    void StartHighlight(int32_t index);
    // Asks the building's highlight to end after its current interval.
    void FadeOutHighlight(int32_t index);
    // Ends the building's highlight at once.
    void EndHighlight(int32_t index);
    bool HasHighlight(int32_t index) const;
    bool HasPendingBuildings() const { return !pending_.empty(); }
    // A firework over the selected building (the world origin with none).
    void LaunchFirework();
    // The selected building's map position, (0, 0) with none; with toWindow,
    // in window coordinates.
    kol::FloatPoint GetSelectedBuildingPosition(bool toWindow) const;
    // The building's centre in window coordinates.
    kol::FloatPoint GetBuildingWindowPosition(int32_t index) const;
    // The sounds of the pending buildings' views.
    void PauseBuildingSounds();
    void ResumeBuildingSounds();
    void StopBuildingSounds();
    // Every view shown from its building's state, without animation.
    void SetViewsFromStates();
    // The zoom back to the whole map, at once.
    void ResetZoom();

    int32_t GetSelectedBuilding() const { return selected_; }
    float GetSelectionThreshold() const { return selectionThreshold_; }
    const std::vector<kol::RefCounterPtr<BuildingView>>& GetBuildingViews() const { return views_; }
    ViewAnimator& GetViewAnimator() { return *viewAnimator_; }

    // The building's map position moved by the centre offset.
    kol::FloatPoint GetBuildingCentre(const BuildingView& view) const;
    // The building whose centre is nearest to the world point strictly within the selection
    // threshold, the lower index on a tie; -1 for none.
    int32_t PickBuilding(const kol::FloatPoint& world) const;
    // The building at the window point; -1 for none.
    int32_t PickBuildingAt(const kol::WindowPoint& point) const;

    // The highlight of the building, null for none.
    SelectedBuildingAnimator* FindHighlight(int32_t index) const;
    const std::vector<kol::RefCounterPtr<kol::FadingEffect>>& GetFireworks() const { return fireworks_; }

    const kol::RefCounterPtr<kol::WorldProjection>& GetWorldProjection() const override {
        return projection_;
    }
    // With the screen's last clock advance: the zoom, the screen's objects,
    // the views, the finished pending buildings, the highlights and the
    // fireworks.
    void Update() override;
    // The screen's objects, then in its projection the fireworks and the
    // building views.
    void Render() override;

    // A press picks a building.
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

    // Lights up a building that can take its blueprint or be built, or the
    // complete super building, and zooms in onto the selection.
    void OnZoomedOut(ViewAnimator& animator) override;

private:
    // Throws std::out_of_range for an index without a building.
    void CheckBuildingIndex(int32_t index) const;
    void ReportFinishedPending();
    void UpdateHighlights(float seconds);
    kol::WindowPoint MapToWindow(const kol::FloatPoint& world) const;
    kol::WorldMapping GetMapping() const;

    kol::RefCounterPtr<kol::WorldProjection> projection_;
    kol::RefCounterPtr<GameState> state_;
    kol::RefCounterPtr<ViewAnimator> viewAnimator_;
    int32_t selected_ = -1;
    float selectionThreshold_ = 100.0f;
    kol::FloatPoint centreOffset_{0.0f, 0.0f};
    std::vector<kol::RefCounterPtr<BuildingView>> views_;
    std::vector<int32_t> pending_;
    std::vector<kol::RefCounterPtr<kol::FadingEffect>> fireworks_;
    std::vector<kol::RefCounterPtr<SelectedBuildingAnimator>> highlights_;
    kol::EventSubscription viewAnimatorSubscription_;
};

}  // namespace Ombrion
