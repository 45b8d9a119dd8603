/*
 * Turns one match board's events into adventure-mode effects and state changes. The constructor
 * subscribes to the board's match logic and screen events. Removed matches are credited to the
 * state, combos are played, and trails fly from each group's screen point to its resource icon,
 * plus a bonus trail to the tool account when the bonus balance grew. Stone events add a stone
 * drawer and sound and count delivered stones. Tile hits and finished field animations check
 * whether the board is nearly solved. RefreshBonusSymbol and UpdateMinigameCountdown are driven by
 * the caller rather than by events.
 */
#include "game/modes/AdventureBoardReactions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerRemainingTiles.h"
#include "game/board/cells/CellDrawerReplaceSymbols.h"
#include "game/board/screen/ToolAccountPanelController.h"
#include "game/modes/TutorialPlacement.h"
#include "game/rules/MatchList.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/SoundEventNames.h"
#include "game/ui/ResourcePanelController.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/TrailSpec.h"

namespace Ombrion {

namespace {

// The flying-text entry that ShowFlyingText uses to show the minigame's seconds left.
constexpr const char* kCountdownText = "MinigameEnding";

// The range is inclusive, so both 300 and 399 count as bonus symbols.
bool IsBonusSymbol(SymbolCode symbol) {
    return symbol >= AdventureBoardReactions::kFirstBonusSymbol &&
           symbol <= AdventureBoardReactions::kLastBonusSymbol;
}

// The zoom of a trail: one, and a share more for every cell beyond the minimum, up to the largest.
float TrailZoom(int32_t cells, int32_t minCells, float extraZoom, float maxZoom) {
    // Example: 7 cells, minimum 4, extra 0.1 and largest 1.5 give 0.1 x 3 + 1 = 1.3, while 10
    // cells give 1.6, capped to 1.5. Both callers pass only counts at or above the minimum, so the
    // zoom never drops below one.
    return std::min(extraZoom * static_cast<float>(cells - minCells) + 1.0f, maxZoom);
}

// Entries the two lists share stand at the same positions afterwards, so
// that only the symbols that really change are replaced on the board.
void AlignWith(const std::vector<SymbolCode>& old, std::vector<SymbolCode>& fresh) {
    // Each old symbol found anywhere in the fresh list is swapped into the old symbol's slot.
    // Example: old {A,B,C} and fresh {C,A,D} become {A,C,D} after k=0 and then {A,D,C} after k=2,
    // so only B turns into D.
    for (size_t k = 0; k < old.size() && k < fresh.size(); ++k) {
        const auto same = std::find(fresh.begin(), fresh.end(), old[k]);
        if (same != fresh.end()) {
            std::iter_swap(same, fresh.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// The drawers a layer holds of one type.
template <typename Drawer>
bool HasDrawerOfType(const FieldDrawer& drawer, int layer) {
    // Returns true as soon as one drawer in the layer has the dynamic type, which lets callers add
    // at most one drawer of that kind.
    const FieldDrawer::Layer& drawers = drawer.GetLayer(layer);
    return std::any_of(drawers.begin(), drawers.end(), [](const kol::RefCounterPtr<CellDrawer>& entry) {
        return dynamic_cast<const Drawer*>(entry.Get()) != nullptr;
    });
}

}  // namespace

AdventureBoardReactions::AdventureBoardReactions(MatchScreen& board,
                                                 const kol::RefCounterPtr<GameState>& state,
                                                 const AdventureScreenTuning& tuning,
                                                 const AdventurePanels& panels)
    : board_(board), state_(state), tuning_(tuning), panels_(panels) {
    // The casts pick the sink base each event source expects. The subscriptions are members, so
    // listening lasts as long as this object.
    logicSubscription_ =
        kol::EventSubscription(board_.GetMatchLogic(), static_cast<MatchLogicEventSink*>(this));
    boardSubscription_ =
        kol::EventSubscription(board_.GetMatchScreenEvents(), static_cast<MatchScreenEventSink*>(this));
}

AdventureBoardReactions::~AdventureBoardReactions() = default;

bool AdventureBoardReactions::IsMinigame() const {
    return state_->GetAdventure().IsMinigameActive();
}

// The group centre is in cell coordinates; it is shifted by half a cell before being converted
// into a screen point for the trails.
kol::FloatPoint AdventureBoardReactions::GroupStart(const kol::FloatPoint& center) const {
    const FieldDrawContext& context = board_.GetFieldDrawContext();
    return CellPointOnScreen({center.x + 0.5f, center.y + 0.5f}, context.GetCellSize(),
                             context.GetFieldOrigin(), context.GetFieldOffset());
}

void AdventureBoardReactions::OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& removal) {
    const MatchList& matches = *removal.matches;
    const BonusAccountState& account = state_->GetBonusAccount(GameMode::Adventure);
    // The balance is read before and after CollectMatches through the same reference, because
    // collecting changes the account in place.
    const int64_t before = account.GetAccount();
    GameState::CollectedGroups groups;
    state_->CollectMatches(GameMode::Adventure, matches, &groups);
    for (size_t i = 0; i < groups.keys.size(); ++i) {
        // keys and multipliers are parallel lists; only a multiplier above 1 plays a combo at that
        // group's centre.
        if (groups.multipliers[i] > 1) {
            board_.PlayMatchCombo(groups.multipliers[i], matches.GetGroupCenter(groups.keys[i]));
        }
    }
    const int64_t after = account.GetAccount();
    // The gain is clamped to zero when the balance fell or stayed the same, so an unsigned amount
    // never wraps.
    const uint64_t gained = after > before ? static_cast<uint64_t>(after) - static_cast<uint64_t>(before) : 0;
    // Every group tries a symbol trail; a bonus trail also needs a bonus symbol, enough cells and
    // a positive gain.
    for (const SymbolCode symbol : matches.GetGroupIds()) {
        CellPositionSet cells;
        const int32_t count = matches.GetGroupCells(symbol, cells);
        const kol::FloatPoint start = GroupStart(matches.GetGroupCenter(symbol));
        StartSymbolTrail(symbol, count, start);
        if (IsBonusSymbol(symbol) && count >= tuning_.minBonusTrailCells && gained > 0) {
            StartBonusTrail(count, gained, start);
        }
    }
}

void AdventureBoardReactions::StartSymbolTrail(SymbolCode symbol, int32_t cells,
                                               const kol::FloatPoint& start) const {
    // Minigames use their own, separate minimum group size.
    const int32_t minCells = IsMinigame() ? tuning_.minigameMinSymbolTrailCells : tuning_.minSymbolTrailCells;
    kol::FloatPoint target;
    // No trail for a non-symbol code, a group below the minimum, or a symbol with no icon on the
    // resource panel.
    if (!IsSymbol(symbol) || cells < minCells || !panels_.resources.GetIconPosition(symbol, target)) {
        return;
    }
    const float zoom = TrailZoom(cells, minCells, tuning_.trailExtraSymbolZoom, tuning_.maxTrailZoom);
    panels_.trails.Start(start, target, TrailSpec("SymbolTrail", zoom, kResourceTrailSound, ""));
}

void AdventureBoardReactions::StartBonusTrail(int32_t cells, uint64_t gained,
                                              const kol::FloatPoint& start) const {
    const float zoom =
        TrailZoom(cells, tuning_.minBonusTrailCells, tuning_.trailExtraSymbolZoom, tuning_.maxBonusTrailZoom);
    TrailSpec trail("BonusTrail", zoom, kBonusTrailSound, "");
    trail.startRangeMin = 0.0f;
    trail.startRangeMax = 0.1f;
    // The binding hands the gained amount to the tool account panel together with the trail.
    const auto binding = kol::MakeRef<ToolAccountPanelController::Binding>(panels_.toolAccount, gained);
    panels_.trails.StartBound(std::move(trail), binding, start);
}

void AdventureBoardReactions::OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode symbol) {
    // A joker run counts as one collected symbol, with weight 1.0.
    state_->GetAdventure().OnSymbolCollected(symbol, 1.0f);
}

void AdventureBoardReactions::OnStoneAppeared(MatchLogic& /*logic*/, const CellPosition& position) {
    AddStoneDrawer(position, kStoneAppearSound);
}

void AdventureBoardReactions::OnStoneReachedBottom(MatchLogic& /*logic*/, const CellPosition& position) {
    AddStoneDrawer(position, kStoneReleasedSound);
    GameStateAdventure& adventure = state_->GetAdventure();
    // A stone that reaches the bottom raises the stone count and marks the current record as
    // delivered.
    adventure.SetStonesCount(adventure.GetStonesCount() + 1);
    adventure.GetCurrentRecord().stoneDelivered = true;
}

void AdventureBoardReactions::AddStoneDrawer(const CellPosition& cell, const std::string& animation) const {
    // Without a stone graphic no drawer is added, but the sound still plays; the same name serves
    // as the drawer's animation and as the sound.
    if (panels_.stoneGraphic) {
        board_.GetFieldDrawer().Add(kol::MakeRef<CellDrawerLastTile>(board_.GetFieldDrawContextPtr(), cell,
                                                                     panels_.stoneGraphic, animation),
                                    CellDrawerLastTile::kFieldLayer);
    }
    board_.GetContext().GetSoundEngine().Play(animation);
}

void AdventureBoardReactions::OnTileHit(MatchLogic& logic, const CellPosition& /*position*/) {
    // Hitting the last remaining tile asks the logic for the stone.
    if (logic.GetField().CountRemainingTiles() == 0) {
        logic.SetStonePending(true);
    }
    CheckNearlySolved();
}

void AdventureBoardReactions::OnFieldAnimationDone(CellDrawer& /*sender*/, int32_t kind) {
    CheckNearlySolved();
    // Only the field's appear animation makes the resource panel recompute its tooltip area.
    if (kind == kFieldAppear) {
        panels_.resources.ComputeTooltipRect();
    }
}

// The remaining tiles light up once per board when few are left.
void AdventureBoardReactions::CheckNearlySolved() const {
    // Never in minigames. The test is inclusive: with nearlySolvedCells 5, the highlight starts at
    // 5 tiles left.
    if (IsMinigame() || board_.GetMatchLogic().GetField().CountRemainingTiles() > tuning_.nearlySolvedCells) {
        return;
    }
    FieldDrawer& drawer = board_.GetFieldDrawer();
    // An existing remaining-tiles drawer means the highlight is already shown, so later hits add
    // no second drawer or sound.
    if (HasDrawerOfType<CellDrawerRemainingTiles>(drawer, CellDrawerRemainingTiles::kFieldLayer)) {
        return;
    }
    drawer.Add(kol::MakeRef<CellDrawerRemainingTiles>(board_.GetFieldDrawContextPtr()),
               CellDrawerRemainingTiles::kFieldLayer);
    board_.GetContext().GetSoundEngine().Play(kNearlyDoneSound);
}

std::vector<SymbolCode> AdventureBoardReactions::PickBoardSymbols(SymbolCode bonusSymbol,
                                                                  size_t count) const {
    std::vector<SymbolCode> symbols(count);
    const GameStateAdventure& adventure = state_->GetAdventure();
    if (IsMinigame()) {
        adventure.PickMinigameSymbols(bonusSymbol, symbols);
    } else {
        adventure.PickSymbols(bonusSymbol, symbols, 0, count);
    }
    // The result holds count + 1 symbols with the bonus last; RefreshBonusSymbol depends on that,
    // since it compares only old.back().
    symbols.push_back(bonusSymbol);
    return symbols;
}

void AdventureBoardReactions::RefreshBonusSymbol() {
    Field& field = board_.GetMatchLogic().GetField();
    const std::vector<SymbolCode> old = field.GetSymbols();
    const SymbolCode bonus = state_->GetBonusAccount(GameMode::Adventure).GetBonusSymbol();
    // Nothing happens for an empty board or when its last symbol already is the account's bonus
    // symbol.
    if (old.empty() || old.back() == bonus) {
        return;
    }
    // Asks for one symbol fewer than the board holds, so after the bonus is appended fresh has
    // old's size and the index loop below stays in range.
    std::vector<SymbolCode> fresh = PickBoardSymbols(bonus, old.size() - 1);
    AlignWith(old, fresh);
    // Each slot that changes gets one replace drawer; the field takes the new list only after all
    // drawers are added.
    for (size_t k = 0; k < old.size(); ++k) {
        if (old[k] != fresh[k]) {
            board_.GetFieldDrawer().Add(
                kol::MakeRef<CellDrawerReplaceSymbols>(board_.GetFieldDrawContextPtr(), old[k], fresh[k]),
                CellDrawerReplaceSymbols::kFieldLayer);
        }
    }
    field.SetSymbols(fresh);
}

void AdventureBoardReactions::UpdateMinigameCountdown() {
    if (!IsMinigame()) {
        return;
    }
    const GameStateAdventure& adventure = state_->GetAdventure();
    const float elapsed = adventure.GetElapsedTime();
    // The countdown fires when elapsed time crosses a whole second. Example: last 2.9, now 3.02,
    // limit 10 gives floor 3 > 2, so it shows ceil(6.98) = 7. At zero elapsed time nothing shows.
    if (elapsed > 0.0f && std::floor(elapsed) > std::floor(countdownTime_)) {
        const int32_t left = static_cast<int32_t>(std::ceil(adventure.GetTimeLimit() - elapsed));
        const Field& field = board_.GetMatchLogic().GetField();
        // This is the field's centre in cell coordinates; an 8-cell width gives 3.5.
        const kol::FloatPoint center{static_cast<float>(field.GetWidth()) * 0.5f - 0.5f,
                                     static_cast<float>(field.GetHeight()) * 0.5f - 0.5f};
        board_.ShowFlyingText(kCountdownText, std::to_string(left), center, kMinigameCountdownSound);
    }
    countdownTime_ = elapsed;
}

}  // namespace Ombrion
