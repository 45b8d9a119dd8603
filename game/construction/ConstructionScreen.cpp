/*
 * Shows the building map as a screen with a world projection of its own. It holds one BuildingView
 * per building, a ViewAnimator for zooming, highlight animators, the pending buildings whose
 * animations are awaited, and fireworks. A press is mapped from window to world, picked by
 * distance to each building's centre and reported through OnBuildingPicked. The owner then calls
 * Select, which zooms out, and OnZoomedOut starts the highlight and zooms onto the new selection.
 * Update drives the animator, the views, the pending reports, the highlights and the fireworks
 * each frame. Render draws the fireworks and the views inside the screen's projection.
 */
#include "game/construction/ConstructionScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/stdscreens/ProjectionScope.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/ui/FadingEffects.h"
#include "engine/ui/PlacementSettings.h"
#include "game/construction/BuildingFirework.h"
#include "game/state/BuildingsState.h"

namespace Ombrion {

// Delegates to the general constructor with the default map layout.
ConstructionScreen::ConstructionScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                       const kol::RefCounterPtr<GameState>& state, kol::ProgressInfo progress)
    : ConstructionScreen(context, state, kLayoutPath, std::move(progress)) {}

ConstructionScreen::ConstructionScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                       const kol::RefCounterPtr<GameState>& state,
                                       const std::string& layoutPath, kol::ProgressInfo progress)
    : TScreen(context, kol::ScreenDescription::Find(layoutPath, kol::ScreenKind::Screen, nullptr),
              std::move(progress)),
      state_(state) {
    // The zoom must not move the projection every other screen shares.
    const kol::RefCounterPtr<kol::WorldProjection>& layoutProjection = TScreen::GetWorldProjection();
    // A pointer comparison: when the screen's projection is the context's shared one, a copy is
    // zoomed instead; a projection of the layout's own is used as it is.
    projection_ = layoutProjection == context->GetWorldProjection()
                      ? kol::MakeRef<kol::WorldProjection>(*layoutProjection)
                      : layoutProjection;
    // Subscribed at once so that OnZoomedOut reaches this screen.
    viewAnimator_ = kol::MakeRef<ViewAnimator>(*this);
    viewAnimatorSubscription_ = kol::EventSubscription(*viewAnimator_, this);
    // Views are made for indices 0 to count-1 in order, so a view's slot in views_ equals its
    // index, which every views_[index] lookup here relies on.
    const int32_t count = state->GetBuildings().GetTotalCount();
    for (int32_t index = 0; index < count; ++index) {
        views_.push_back(kol::MakeRef<BuildingView>(*this, state, index));
    }
    // Views start from the saved states, without animation.
    SetViewsFromStates();
    selectionThreshold_ =
        kol::ScaleByGraphicsSet(GetPropertiesNode()->GetFloat("SelectionThreshold{ff}", 100.0f));
    const std::string centreOffset = GetPropertiesNode()->GetString("BuildingCentreOffset{ff}");
    // Without the property the offset stays (0, 0).
    if (!centreOffset.empty()) {
        centreOffset_ = kol::ParseAnchoredVector(centreOffset).offset;
    }
}

kol::FloatPoint ConstructionScreen::GetBuildingCentre(const BuildingView& view) const {
    const kol::FloatPoint& position = view.GetMapPosition();
    return {position.x + centreOffset_.x, position.y + centreOffset_.y};
}

ConstructionScreen::~ConstructionScreen() = default;

void ConstructionScreen::CheckBuildingIndex(int32_t index) const {
    // Both a negative index and one past the last view throw; callers that accept -1 test for it
    // before calling this.
    if (index < 0 || index >= static_cast<int32_t>(views_.size())) {
        throw std::out_of_range("The map has no building " + std::to_string(index) + ".");
    }
}

void ConstructionScreen::Select(int32_t index) {
    // -1 skips the check and, through the toggle below, clears the selection.
    if (index != -1) {
        CheckBuildingIndex(index);
    }
    // The old selection's highlight fades before selected_ changes; with no selection
    // FindHighlight finds nothing, since StartHighlight never adds -1.
    FadeOutHighlight(selected_);
    // Selecting the selected building again clears it: with 2 selected, Select(2) gives -1 and
    // Select(5) gives 5.
    selected_ = index == selected_ ? -1 : index;
    // The zoom-in does not happen here; it follows in OnZoomedOut once the animator is out.
    viewAnimator_->ZoomOut(false);
}

void ConstructionScreen::Deselect(bool immediate) {
    FadeOutHighlight(selected_);
    selected_ = -1;
    viewAnimator_->ZoomOut(immediate);
}

void ConstructionScreen::OnZoomedOut(ViewAnimator& /*animator*/) {
    // With no selection the view stays zoomed out.
    if (selected_ < 0) {
        return;
    }
    const BuildingView& view = *views_.at(static_cast<size_t>(selected_));
    const int32_t state = state_->GetBuildings().GetBuilding(selected_).state;
    // Lit: a building that can be built or take its blueprint, and the super building once
    // complete.
    if (state == Unlocked || state == BlueprintWon || (view.IsSuper() && state == Complete)) {
        StartHighlight(selected_);
    }
    const kol::FloatPoint& zoomPosition = view.GetZoomPosition();
    // The view zooms onto the building's zoom position moved by the same centre offset as presses.
    viewAnimator_->ZoomTo({zoomPosition.x + centreOffset_.x, zoomPosition.y + centreOffset_.y});
}

void ConstructionScreen::SetBuildingState(int32_t state, int32_t index, bool animate) {
    CheckBuildingIndex(index);
    views_[static_cast<size_t>(index)]->SetState(state, animate);
    // Only an animated change to Built or Complete ends the highlight at once; a change without
    // animation leaves it running.
    if (animate && (state == Built || state == Complete)) {
        EndHighlight(index);
    }
}

void ConstructionScreen::AddPending(int32_t index) {
    // Refused before it could be awaited forever.
    CheckBuildingIndex(index);
    // Duplicates are kept: an index added twice is removed twice by ReportFinishedPending and so
    // reported twice.
    pending_.push_back(index);
}

void ConstructionScreen::StartHighlight(int32_t index) {
    // Tested before the bounds check, so -1 is a quiet no-op and an index never gets a second
    // highlight.
    if (index == -1 || HasHighlight(index)) {
        return;
    }
    CheckBuildingIndex(index);
    highlights_.push_back(kol::MakeRef<SelectedBuildingAnimator>(*this, state_, index));
}

SelectedBuildingAnimator* ConstructionScreen::FindHighlight(int32_t index) const {
    const auto found = std::find_if(highlights_.begin(), highlights_.end(),
                                    [&](const auto& h) { return h->GetIndex() == index; });
    // The first match is returned; StartHighlight keeps at most one highlight per index.
    return found == highlights_.end() ? nullptr : found->Get();
}

void ConstructionScreen::FadeOutHighlight(int32_t index) {
    if (SelectedBuildingAnimator* highlight = FindHighlight(index)) {
        highlight->RequestFadeOut();
    }
}

void ConstructionScreen::EndHighlight(int32_t index) {
    if (SelectedBuildingAnimator* highlight = FindHighlight(index)) {
        highlight->End();
    }
}

bool ConstructionScreen::HasHighlight(int32_t index) const {
    return FindHighlight(index) != nullptr;
}

void ConstructionScreen::LaunchFirework() {
    // The firework takes the world position, not the window one.
    fireworks_.push_back(kol::MakeRef<BuildingFirework>(*this, GetSelectedBuildingPosition(false)));
}

kol::WorldMapping ConstructionScreen::GetMapping() const {
    // Built from this screen's own projection, so the mapping follows the zoom.
    return projection_->GetMapping(*GetContext().GetWindow());
}

kol::WindowPoint ConstructionScreen::MapToWindow(const kol::FloatPoint& world) const {
    return kol::MapWorldToWindow(world, GetMapping());
}

kol::FloatPoint ConstructionScreen::GetSelectedBuildingPosition(bool toWindow) const {
    if (selected_ < 0) {
        return {0.0f, 0.0f};
    }
    const kol::FloatPoint position = views_.at(static_cast<size_t>(selected_))->GetMapPosition();
    if (!toWindow) {
        return position;
    }
    const kol::WindowPoint point = MapToWindow(position);
    // The window point holds whole pixels, so the returned floats carry no fraction.
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

kol::FloatPoint ConstructionScreen::GetBuildingWindowPosition(int32_t index) const {
    // The index is checked by at(), which throws std::out_of_range, and not by CheckBuildingIndex.
    const kol::WindowPoint point = MapToWindow(GetBuildingCentre(*views_.at(static_cast<size_t>(index))));
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

void ConstructionScreen::PauseBuildingSounds() {
    // Only pending buildings' views are touched, and a view without a sound is skipped.
    for (const int32_t index : pending_) {
        if (const kol::RefCounterPtr<kol::CadiSound>& sound =
                views_[static_cast<size_t>(index)]->GetSound()) {
            sound->GetImpl().Pause();
        }
    }
}

void ConstructionScreen::ResumeBuildingSounds() {
    for (const int32_t index : pending_) {
        if (const kol::RefCounterPtr<kol::CadiSound>& sound =
                views_[static_cast<size_t>(index)]->GetSound()) {
            sound->GetImpl().Play();
        }
    }
}

void ConstructionScreen::StopBuildingSounds() {
    for (const int32_t index : pending_) {
        views_[static_cast<size_t>(index)]->StopSound();
    }
}

void ConstructionScreen::SetViewsFromStates() {
    for (const kol::RefCounterPtr<BuildingView>& view : views_) {
        const int32_t state = state_->GetBuildings().GetBuilding(view->GetIndex()).state;
        // A complete super building shows as built, while a complete normal building shows gold
        // instead; every complete building gets its emitters.
        view->SetBuilt(state == Built || (state == Complete && view->IsSuper()));
        view->SetBuildingAnimation(false);
        view->SetGold(state == Complete && !view->IsSuper());
        view->SetEmitters(state == Complete);
    }
}

void ConstructionScreen::ResetZoom() {
    viewAnimator_->ZoomOut(true);
}

int32_t ConstructionScreen::PickBuilding(const kol::FloatPoint& world) const {
    int32_t picked = -1;
    // Starting at the threshold means a building at or beyond it is never picked: with threshold
    // 100 and centres 40 and 120 away, the first is picked; with 100 and 150, none.
    float nearest = selectionThreshold_;
    for (const kol::RefCounterPtr<BuildingView>& view : views_) {
        const kol::FloatPoint position = GetBuildingCentre(*view);
        const float distance = std::hypot(world.x - position.x, world.y - position.y);
        // Strictly nearer: on a tie the lower index stays.
        if (distance < nearest) {
            picked = view->GetIndex();
            nearest = distance;
        }
    }
    return picked;
}

int32_t ConstructionScreen::PickBuildingAt(const kol::WindowPoint& point) const {
    return PickBuilding(kol::MapWindowToWorld(point, GetMapping()));
}

void ConstructionScreen::OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) {
    TScreen::OnMouseDown(sender, event);
    // Fired for every press after the base handler, with -1 when no building is near.
    Fire(&ConstructionScreenEventSink::OnBuildingPicked, *this,
         PickBuildingAt({event.event.x, event.event.y}));
}

void ConstructionScreen::OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) {
    TScreen::OnTouchBegin(sender, touches);
    // Only the first touch picks a building.
    if (touches.empty()) {
        return;
    }
    Fire(&ConstructionScreenEventSink::OnBuildingPicked, *this,
         PickBuildingAt({touches.front().x, touches.front().y}));
}

void ConstructionScreen::Update() {
    const float seconds = GetClock().delta;
    viewAnimator_->Update(seconds);
    TScreen::Update();
    for (const kol::RefCounterPtr<BuildingView>& view : views_) {
        view->Update(seconds);
    }
    // Runs after the views' update, so a building whose animations end this frame is reported this
    // frame.
    ReportFinishedPending();
    UpdateHighlights(seconds);
    kol::UpdateFadingEffects(fireworks_, seconds);
}

void ConstructionScreen::ReportFinishedPending() {
    const auto finished = [&](int32_t index) {
        const BuildingView& view = *views_[static_cast<size_t>(index)];
        return !view.GetBuildingAnimation() && !view.GetBuilderAnimation();
    };
    // Taken out before the events, whose handlers may add new pending buildings.
    const size_t count = std::erase_if(pending_, finished);
    // One event per finished building: two finishing together fire twice.
    for (size_t reported = 0; reported < count; ++reported) {
        Fire(&ConstructionScreenEventSink::OnBuildingAnimationFinished, *this);
    }
}

void ConstructionScreen::UpdateHighlights(float seconds) {
    std::erase_if(highlights_, [&](const kol::RefCounterPtr<SelectedBuildingAnimator>& highlight) {
        // A highlight whose Update answers false is dropped.
        return !highlight->Update(seconds);
    });
}

void ConstructionScreen::Render() {
    TScreen::Render();
    // The scope covers only the fireworks and the views; the screen's own objects were drawn above
    // outside it.
    const kol::impl::ProjectionScope projection(*GetContext().GetRenderer(), projection_);
    kol::DrawFadingEffects(fireworks_);
    for (const kol::RefCounterPtr<BuildingView>& view : views_) {
        view->Draw();
    }
}

}  // namespace Ombrion
