#pragma once

#include "engine/core/base/EventSubscription.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreenController.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

class MatchScreen;

// Shows the player a possible move (a hint drawer in the top layer) once
// "HelpTime" seconds (the board screen's "Properties", 15 by default) have
// passed since the board appeared or a symbol was last destroyed; one hint at
// a time. After each swap it tells the screen's listeners the move just made,
// or after a failed swap the next possible one.
class MatchScreenHelpController : public MatchScreenController,
                                  public MatchLogicEventSink,
                                  public MatchScreenEventSink {
public:
    // Long enough that no hint comes before the board has appeared, which
    // starts the real countdown.
    static constexpr float kCountdownBeforeFieldAppeared = 100.0f;

    // Throws the T-object-not-found error when the screen has no hint emitter.
    explicit MatchScreenHelpController(MatchScreen& screen);

    bool Update(float dt) override;

    void OnSymbolDestroyed(MatchLogic& logic, const DestroyedSymbol& destroyed) override;
    void OnSwapDone(MatchLogic& logic, const SwapResult& swap) override;
    void OnSwapRejected(MatchLogic& logic, const CellPositionPair& swap) override;
    void OnSwapRefused(MatchLogic& logic, const CellPositionPair& swap) override;
    void OnFieldAppeared(MatchResourceScreen& sender) override;

    float GetHelpTime() const { return helpTime_; }
    // Seconds until the next hint.
    float GetCountdown() const { return countdown_; }

private:
    void ShowHint();
    bool IsHintShown() const;
    void TellMove(const CellPositionPair& move);
    void TellNextPossibleMove();

    MatchScreen& screen_;
    float helpTime_;
    float countdown_ = kCountdownBeforeFieldAppeared;
    kol::EventSubscription logicSubscription_;
    kol::EventSubscription screenSubscription_;
};

}  // namespace Ombrion
