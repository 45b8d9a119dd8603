#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/board/screen/MatchScreen.h"
#include "game/modes/AdventureScreenTuning.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/state/GameState.h"

namespace Ombrion {

class ResourcePanelController;
class ToolAccountPanelController;
class TrailEffects;

// The panels a board's events reach on the adventure screen; they outlive
// the reactions.
struct AdventurePanels {
    ResourcePanelController& resources;
    ToolAccountPanelController& toolAccount;
    TrailEffects& trails;
    // The image that marks a building stone on its cell.
    kol::RefCounterPtr<kol::CapableGraphic> stoneGraphic;
};

// What the adventure makes of one board's events: removed matches are
// collected and fly to the resource panel and the bonus account, combos show
// their multiplier, the building stone gets its drawer and counts, the last
// tile asks for the stone and the nearly cleared board highlights its
// remaining tiles; every frame at rest the bonus symbol follows the
// account's coin, and a minigame counts its last seconds down.
class AdventureBoardReactions : public kol::RefCounter,
                                public MatchLogicEventSink,
                                public MatchScreenEventSink {
public:
    static constexpr SymbolCode kFirstBonusSymbol = 300;
    static constexpr SymbolCode kLastBonusSymbol = 399;

    // Listens to the board and to its match logic.
    AdventureBoardReactions(MatchScreen& board, const kol::RefCounterPtr<GameState>& state,
                            const AdventureScreenTuning& tuning, const AdventurePanels& panels);
    ~AdventureBoardReactions() override;

    void OnMatchesRemoved(MatchLogic& logic, const MatchRemoval& removal) override;
    void OnJokerRunHit(MatchLogic& logic, SymbolCode symbol) override;
    void OnStoneAppeared(MatchLogic& logic, const CellPosition& position) override;
    void OnStoneReachedBottom(MatchLogic& logic, const CellPosition& position) override;
    void OnTileHit(MatchLogic& logic, const CellPosition& position) override;
    void OnFieldAnimationDone(CellDrawer& sender, int32_t kind) override;

    // The board's bonus symbol becomes the one of the account's coin, its
    // balls turning into their new symbols.
    void RefreshBonusSymbol();
    // Each new whole second of a minigame shows the seconds left.
    void UpdateMinigameCountdown();

private:
    void StartSymbolTrail(SymbolCode symbol, int32_t cells, const kol::FloatPoint& start) const;
    void StartBonusTrail(int32_t cells, uint64_t gained, const kol::FloatPoint& start) const;
    void AddStoneDrawer(const CellPosition& cell, const std::string& animation) const;
    void CheckNearlySolved() const;
    std::vector<SymbolCode> PickBoardSymbols(SymbolCode bonusSymbol, size_t count) const;
    kol::FloatPoint GroupStart(const kol::FloatPoint& center) const;
    bool IsMinigame() const;

    MatchScreen& board_;
    kol::RefCounterPtr<GameState> state_;
    AdventureScreenTuning tuning_;
    AdventurePanels panels_;
    // Elapsed minigame time at the last countdown step.
    float countdownTime_ = 0.0f;
    kol::EventSubscription logicSubscription_;
    kol::EventSubscription boardSubscription_;
};

}  // namespace Ombrion
