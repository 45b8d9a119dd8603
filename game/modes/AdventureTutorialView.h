#pragma once

#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/screen/MatchScreen.h"
#include "game/modes/GameScreen.h"
#include "game/modes/GameScreenEventSink.h"
#include "game/modes/TutorialPlacement.h"
#include "game/modes/TutorialScreen.h"
#include "game/ui/ResourcePanelController.h"

namespace Ombrion {

// The adventure screen as one board's tutorial sees it: it places the
// screen's tutorial popup beside a cell or the resource panel and runs it
// modally, marks the first move with a copy of the screen's "MatchHelp"
// emitter, and lets a copy of "ResourceTrail" (when the screen has one) run
// while the popups that explain the resources show. Both copies are drawn
// over the whole screen.
class AdventureTutorialView : public kol::RefCounter, public TutorialScreen, public GameScreenEventSink {
public:
    static constexpr const char* kHintEmitter = "MatchHelp";
    static constexpr const char* kResourceTrail = "ResourceTrail";

    // The screen, the board and the panel outlive the view. Throws the
    // engine's not-found error when the screen has no "MatchHelp".
    AdventureTutorialView(GameScreen& screen, MatchScreen& board, ResourcePanelController& resources,
                          bool freeplay);
    ~AdventureTutorialView() override;

    // Advances the copies of the emitters.
    void Update(float dt);

    int32_t GetLevelIndex() const override;
    float GetLevelElapsedTime() const override;
    bool IsFreeplay() const override { return freeplay_; }
    bool IsPlayerPressing() const override { return screen_.IsPlayerPressing(); }
    void ShowTutorialAtCell(const std::string& id, const kol::FloatPoint& cellPoint,
                            bool withResourceTrail) override;
    void ShowFirstMoveHint(const std::string& id, const kol::FloatPoint& cellPoint) override;
    void ShowTutorialAtResourcePanel(const std::string& id, bool withResourceTrail) override;

    void OnGameScreenEvent(GameScreen& screen) override;

    const kol::TParticleEmitter& GetHintEmitter() const { return *hint_; }
    // Null when the screen has no resource trail.
    const kol::TParticleEmitter* GetResourceTrail() const { return resourceTrail_.Get(); }

private:
    BoardOnScreen DescribeBoard() const;
    void RunPopup(const kol::RefCounterPtr<TutorialPopup>& popup, bool withResourceTrail);
    void SetTrailEmitting(bool emitting) const;

    GameScreen& screen_;
    MatchScreen& board_;
    ResourcePanelController& resources_;
    bool freeplay_;
    kol::RefCounterPtr<kol::TParticleEmitter> hint_;
    kol::RefCounterPtr<kol::TParticleEmitter> resourceTrail_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
