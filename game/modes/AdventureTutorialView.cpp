/*
 * Gives one board's tutorial its view of the adventure screen. The constructor makes standalone,
 * silent copies of the screen's hint emitter (required) and resource-trail emitter (optional),
 * then subscribes to the screen's events, and OnGameScreenEvent draws the copies on each of them.
 * Each Show method builds a popup from the screen's tutorial popup template, places it by cell,
 * first move or resource panel, and hands it to RunPopup. RunPopup shows it through the screen
 * manager and switches the trail's emission around that call. Update must run every frame so the
 * copies advance.
 */
#include "game/modes/AdventureTutorialView.h"

#include "engine/ui/TObjectList.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/StandaloneEmitter.h"

namespace Ombrion {

namespace {

// A copy of the screen's emitter that stands on its own, switched off.
kol::RefCounterPtr<kol::TParticleEmitter> CopyEmitter(const kol::TParticleEmitter& pattern) {
    auto copy = CopyStandaloneEmitter(pattern);
    // Emission starts off, so a copy shows nothing until a popup turns it on.
    copy->GetEmitter().SetEmitting(false);
    return copy;
}

}  // namespace

AdventureTutorialView::AdventureTutorialView(GameScreen& screen, MatchScreen& board,
                                             ResourcePanelController& resources, bool freeplay)
    : screen_(screen), board_(board), resources_(resources), freeplay_(freeplay) {
    kol::RefCounterPtr<kol::TParticleEmitter> pattern;
    // The hint is required: without it the engine's not-found error is raised and the view is
    // never built.
    if (!screen_.GetObjects().FindObjectRecursive(kHintEmitter, pattern)) {
        kol::RaiseTObjectNotFound<kol::TParticleEmitter>(kHintEmitter);
    }
    hint_ = CopyEmitter(*pattern);
    hint_->SetEnabled(false);
    // The trail is optional. When it is missing resourceTrail_ stays null, and every later use
    // checks for that.
    if (screen_.GetObjects().FindObjectRecursive(kResourceTrail, pattern)) {
        resourceTrail_ = CopyEmitter(*pattern);
        // The trail object stays enabled for good. Only its emitting flag is switched, by
        // SetTrailEmitting, so particles already out can play to their end.
        resourceTrail_->SetEnabled(true);
    }
    // The cast picks the GameScreenEventSink base, through which the screen's events reach
    // OnGameScreenEvent.
    screenSubscription_ = kol::EventSubscription(screen_, static_cast<GameScreenEventSink*>(this));
}

AdventureTutorialView::~AdventureTutorialView() = default;

void AdventureTutorialView::Update(float dt) {
    // The hint advances only while it is enabled, which is only during ShowFirstMoveHint.
    if (hint_->IsEnabled()) {
        hint_->Update(dt);
    }
    if (resourceTrail_) {
        resourceTrail_->Update(dt);
    }
}

int32_t AdventureTutorialView::GetLevelIndex() const {
    return screen_.GetGameState().GetAdventure().GetMainRecord().level;
}

float AdventureTutorialView::GetLevelElapsedTime() const {
    return screen_.GetGameState().GetAdventure().GetElapsedTime();
}

BoardOnScreen AdventureTutorialView::DescribeBoard() const {
    const FieldDrawContext& context = board_.GetFieldDrawContext();
    return {context.GetCellSize(), context.GetFieldOrigin(), context.GetFieldOffset(), screen_.GetBounds(),
            ReadTutorialPopupWidth()};
}

void AdventureTutorialView::SetTrailEmitting(bool emitting) const {
    if (resourceTrail_) {
        resourceTrail_->GetEmitter().SetEmitting(emitting);
    }
}

void AdventureTutorialView::RunPopup(const kol::RefCounterPtr<TutorialPopup>& popup, bool withResourceTrail) {
    if (withResourceTrail) {
        SetTrailEmitting(true);
    }
    screen_.GetScreenManager().ShowModal(popup, false, 0.0);
    // Emission is switched off after the modal call whatever withResourceTrail was, so the trail
    // never keeps emitting once a popup is gone.
    SetTrailEmitting(false);
}

void AdventureTutorialView::ShowTutorialAtCell(const std::string& id, const kol::FloatPoint& cellPoint,
                                               bool withResourceTrail) {
    RunPopup(MakeCellTutorialPopup(screen_.GetTutorialPopup(), id, cellPoint, DescribeBoard()),
             withResourceTrail);
}

void AdventureTutorialView::ShowFirstMoveHint(const std::string& id, const kol::FloatPoint& cellPoint) {
    kol::FloatPoint target;
    const kol::RefCounterPtr<TutorialPopup> popup =
        MakeFirstMoveTutorialPopup(screen_.GetTutorialPopup(), id, cellPoint, DescribeBoard(), target);
    // The first position slot takes the point that MakeFirstMoveTutorialPopup wrote into target,
    // so the particles mark what the popup points at. Restarting clears the particles left from an
    // earlier hint.
    hint_->GetEmitter().GetPlacement().positions[0] = target;
    hint_->GetEmitter().Restart();
    hint_->GetEmitter().SetEmitting(true);
    hint_->SetEnabled(true);
    RunPopup(popup, false);
    // Disabling also stops Update and Draw for the hint, so any particles still in flight
    // disappear along with the popup.
    hint_->GetEmitter().SetEmitting(false);
    hint_->SetEnabled(false);
}

void AdventureTutorialView::ShowTutorialAtResourcePanel(const std::string& id, bool withResourceTrail) {
    RunPopup(MakePanelTutorialPopup(screen_.GetTutorialPopup(), id, resources_.MakeBinding()),
             withResourceTrail);
}

void AdventureTutorialView::OnGameScreenEvent(GameScreen& /*screen*/) {
    if (hint_->IsEnabled()) {
        hint_->Draw();
    }
    // The trail is drawn for as long as its emitter plays, so particles sent out during a popup
    // finish their flight after emission stops.
    if (resourceTrail_ && resourceTrail_->GetEmitter().IsPlaying()) {
        resourceTrail_->Draw();
    }
}

}  // namespace Ombrion
