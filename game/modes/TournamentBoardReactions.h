#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "game/board/screen/MatchScreen.h"
#include "game/modes/TournamentScreenTuning.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameState.h"
#include "game/ui/UIBinding.h"

namespace Ombrion {

class ToolAccountPanelController;
class TrailEffects;

// The targets a board's removed matches fly to on the tournament screen; the
// panels and the trails outlive the reactions.
struct TournamentPanels {
    ToolAccountPanelController& toolAccount;
    TrailEffects& trails;
    // Where the collected symbols go: the highscores panel.
    kol::RefCounterPtr<UIBinding> scoreTarget;
};

// What the tournament makes of one board's removed matches: they are
// credited to the tournament (score, time back, bonus money), combos show
// their multiplier, the symbols fly to the highscores panel and the bonus
// money to the bonus account; a joker's run credits each cell it takes.
class TournamentBoardReactions : public kol::RefCounter, public MatchLogicEventSink {
public:
    static constexpr SymbolCode kFirstBonusSymbol = 300;
    static constexpr SymbolCode kLastBonusSymbol = 399;
    static constexpr SymbolCode kFirstTrailSymbol = 100;

    // Listens to the board's match logic.
    TournamentBoardReactions(MatchScreen& board, const kol::RefCounterPtr<GameState>& state,
                             const TournamentScreenTuning& tuning, TournamentPanels panels);
    ~TournamentBoardReactions() override;

    void OnMatchesRemoved(MatchLogic& logic, const MatchRemoval& removal) override;
    void OnJokerRunHit(MatchLogic& logic, SymbolCode symbol) override;

    // The zoom of a trail: one, and a share more for every cell beyond the
    // minimum, up to the largest.
    static float TrailZoom(int32_t cells, int32_t minCells, float extraZoom, float maxZoom);

private:
    void StartSymbolTrail(int32_t cells, const kol::FloatPoint& start) const;
    void StartBonusTrail(int32_t cells, int64_t gained, const kol::FloatPoint& start) const;
    kol::FloatPoint GroupStart(const kol::FloatPoint& center) const;

    MatchScreen& board_;
    kol::RefCounterPtr<GameState> state_;
    TournamentScreenTuning tuning_;
    TournamentPanels panels_;
    kol::EventSubscription logicSubscription_;
};

}  // namespace Ombrion
