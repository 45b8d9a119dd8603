/*
 * Credits one board's removed matches to the tournament and turns them into effects; the
 * constructor subscribes to the board's match logic, and the subscription lives as long as the
 * object. On each removal, the bonus account is read before and after the matches are collected,
 * so the difference is what this removal earned. Groups with a multiplier above 1 play a combo at
 * their center. Each group then starts a symbol trail toward the score target, a bonus trail
 * toward the tool account carrying the earned amount, or both. A joker run's hit credits its
 * symbol on its own.
 */
#include "game/modes/TournamentBoardReactions.h"

#include <algorithm>
#include <utility>

#include "game/board/screen/ToolAccountPanelController.h"
#include "game/modes/TutorialPlacement.h"
#include "game/rules/MatchList.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateTournament.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/TrailSpec.h"

namespace Ombrion {

namespace {

// Both ends are inclusive, and the range lies above kFirstTrailSymbol.
bool IsBonusSymbol(SymbolCode symbol) {
    return symbol >= TournamentBoardReactions::kFirstBonusSymbol &&
           symbol <= TournamentBoardReactions::kLastBonusSymbol;
}

}  // namespace

TournamentBoardReactions::TournamentBoardReactions(MatchScreen& board,
                                                   const kol::RefCounterPtr<GameState>& state,
                                                   const TournamentScreenTuning& tuning,
                                                   TournamentPanels panels)
    : board_(board), state_(state), tuning_(tuning), panels_(std::move(panels)) {
    logicSubscription_ =
        kol::EventSubscription(board_.GetMatchLogic(), static_cast<MatchLogicEventSink*>(this));
}

TournamentBoardReactions::~TournamentBoardReactions() = default;

// For example, 7 cells with a minimum of 4, an extra of 0.25 and a largest of 2 give 0.25 * 3 + 1
// = 1.75; 10 cells would give 2.5, which is cut to 2. Callers pass only counts at or above the
// minimum, so the zoom never drops below 1.
float TournamentBoardReactions::TrailZoom(int32_t cells, int32_t minCells, float extraZoom, float maxZoom) {
    return std::min(extraZoom * static_cast<float>(cells - minCells) + 1.0f, maxZoom);
}

kol::FloatPoint TournamentBoardReactions::GroupStart(const kol::FloatPoint& center) const {
    const FieldDrawContext& context = board_.GetFieldDrawContext();
    // The 0.5 offsets move the group center from a cell's corner to the middle of that cell before
    // it is mapped to the screen.
    return CellPointOnScreen({center.x + 0.5f, center.y + 0.5f}, context.GetCellSize(),
                             context.GetFieldOrigin(), context.GetFieldOffset());
}

void TournamentBoardReactions::OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& removal) {
    const MatchList& matches = *removal.matches;
    const BonusAccountState& account = state_->GetBonusAccount(GameMode::Tournament);
    // This must be read before CollectMatches, because only the difference belongs to this
    // removal.
    const int64_t before = account.GetAccount();
    GameState::CollectedGroups groups;
    state_->CollectMatches(GameMode::Tournament, matches, &groups);
    for (size_t i = 0; i < groups.keys.size(); ++i) {
        // The keys and multipliers of the collected groups are read in step at the same index.
        if (groups.multipliers[i] > 1) {
            board_.PlayMatchCombo(groups.multipliers[i], matches.GetGroupCenter(groups.keys[i]));
        }
    }
    // The gain is clamped at 0, so a shrinking account yields 0 instead of a negative value that
    // would wrap when it is cast to uint64_t for the binding.
    const int64_t gained = std::max<int64_t>(account.GetAccount() - before, 0);
    for (const SymbolCode symbol : matches.GetGroupIds()) {
        CellPositionSet cells;
        const int32_t count = matches.GetGroupCells(symbol, cells);
        const kol::FloatPoint start = GroupStart(matches.GetGroupCenter(symbol));
        // A bonus symbol is also at least kFirstTrailSymbol, so a large enough bonus group starts
        // both trails.
        if (symbol >= kFirstTrailSymbol && count >= tuning_.minSymbolTrailCells) {
            StartSymbolTrail(count, start);
        }
        if (IsBonusSymbol(symbol) && count >= tuning_.minBonusTrailCells) {
            // Every qualifying bonus group in the same removal carries the whole gain, not its own
            // share.
            StartBonusTrail(count, gained, start);
        }
    }
}

void TournamentBoardReactions::StartSymbolTrail(int32_t cells, const kol::FloatPoint& start) const {
    const float zoom =
        TrailZoom(cells, tuning_.minSymbolTrailCells, tuning_.trailExtraSymbolZoom, tuning_.maxTrailZoom);
    panels_.trails.StartBound(
        TrailSpec("SymbolTrail", zoom, kResourceTrailSound, kResourceTrailIncreaseSound), panels_.scoreTarget,
        start);
}

void TournamentBoardReactions::StartBonusTrail(int32_t cells, int64_t gained,
                                               const kol::FloatPoint& start) const {
    // This uses the symbol trail's extra zoom with the bonus trail's own minimum and largest zoom.
    const float zoom =
        TrailZoom(cells, tuning_.minBonusTrailCells, tuning_.trailExtraSymbolZoom, tuning_.maxBonusTrailZoom);
    const auto binding =
        kol::MakeRef<ToolAccountPanelController::Binding>(panels_.toolAccount, static_cast<uint64_t>(gained));
    panels_.trails.StartBound(TrailSpec("BonusTrail", zoom, kBonusTrailSound, kBonusTrailIncreaseSound),
                              binding, start);
}

void TournamentBoardReactions::OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode symbol) {
    // Each cell the run takes counts as one full collection of its symbol.
    state_->GetTournament().OnSymbolCollected(symbol, 1.0f);
}

}  // namespace Ombrion
