/*
 * Runs a destroyed joker's effect on its neighbours. The constructor picks target cells, holds
 * each one and gives it a trail with its own emitter copy. UpdateTrails advances every trail,
 * calls OnCellReached once on arrival, and drops trails whose particles have died out. The M4 run
 * destroys reached symbols through MatchLogic, while the M5 run turns them into another symbol
 * through SymbolChanges, which its Update advances alongside the trails.
 */
#include "game/board/cells/CellDrawerJokerRun.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Random.h"
#include "game/board/field/BoardTemplates.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/rules/CellTest.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicEventSink.h"

namespace Ombrion {

namespace {

void Shuffle(std::vector<Cell*>& cells) {
    // Swaps each position, from the end, with a random one at or before it; the random value is
    // reduced modulo the remaining count.
    for (size_t index = cells.size(); index > 1; --index) {
        const size_t other = static_cast<size_t>(kol::Random()) % index;
        std::swap(cells[index - 1], cells[other]);
    }
}

kol::FloatPoint CellCentre(const CellPosition& cell) {
    return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
}

}  // namespace

CellDrawerJokerRun::CellDrawerJokerRun(const kol::RefCounterPtr<FieldDrawContext>& context,
                                       const CellPosition& joker, const Kind& kind)
    : CellDrawer(context), joker_(joker) {
    const MatchResourceScreen& screen = context->GetScreen();
    const std::string prefix = kind.prefix;
    trailTime_ = screen.GetPropertiesNode()->GetFloat(prefix + "Joker/TrailTime", 0.0f);
    for (Cell* target : ChooseTargets(kind)) {
        // Each target stays held until its trail arrives and OnCellReached releases it; a missing
        // emitter leaves a trail that still travels and arrives but draws nothing.
        trails_.push_back(
            {HoldCell(target->GetPosition()), CopyEmitter(screen, prefix + "JokerTrail"), 0.0f});
    }
}

std::vector<Cell*> CellDrawerJokerRun::ChooseTargets(const Kind& kind) const {
    const Field& field = GetContext()->GetField();
    std::vector<Cell*> withoutTiles;
    std::vector<Cell*> withTiles;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const CellPosition position{joker_.x + dx, joker_.y + dy};
            if ((dx == 0 && dy == 0) || !IsCandidate(position, kind)) {
                continue;
            }
            Cell* cell = field.GetCell(position);
            (cell->tile == 0 ? withoutTiles : withTiles).push_back(cell);
        }
    }
    // Cells without a tile come first, so they are taken before any cell with a tile when the
    // limit cuts the list; the order inside each group is random.
    Shuffle(withoutTiles);
    Shuffle(withTiles);
    withoutTiles.insert(withoutTiles.end(), withTiles.begin(), withTiles.end());
    // The min keeps resize from growing the list: 5 candidates with a limit of 6 stay 5, and 8
    // candidates with a limit of 6 become 6.
    withoutTiles.resize(std::min(withoutTiles.size(), kind.maxTargets));
    return withoutTiles;
}

bool CellDrawerJokerRun::IsCandidate(const CellPosition& position, const Kind& kind) const {
    const Field& field = GetContext()->GetField();
    const Cell* cell = field.FindCellIf(position, CellTestTile());
    if (cell == nullptr || cell->lock != 0 || cell->IsHeld() || cell->HasFlag(CellFlag::Matched)) {
        return false;
    }
    if (cell->symbol == Symbol::Empty || cell->symbol == Symbol::Stone) {
        return false;
    }
    return kind.jokersMayBeTargets || !IsJoker(cell->symbol);
}

bool CellDrawerJokerRun::Update(float dt) {
    return UpdateTrails(dt);
}

bool CellDrawerJokerRun::UpdateTrails(float dt) {
    // Indexed: an arrival fires events of the match rules, which must not find
    // this list half walked through an iterator.
    for (size_t index = 0; index < trails_.size(); ++index) {
        Trail& trail = trails_[index];
        const float previous = trail.progress;
        // Progress grows by dt over the trail time and is capped at 1: with 0.5 s and steps of 0.2
        // it goes 0.4, 0.8, 1.0; a time of 0 or below arrives at once.
        trail.progress = trailTime_ > 0.0f ? std::min(previous + dt / trailTime_, 1.0f) : 1.0f;
        const bool arrived = trail.progress >= 1.0f;
        // Checking the previous value makes the arrival fire only in the step that reaches 1, and
        // never again while the trail waits for its particles.
        if (arrived && previous < 1.0f && trail.target) {
            OnCellReached(*trail.target);
        }
        if (trail.emitter) {
            PlaceEmitter(trail, arrived, dt);
        }
    }
    const auto gone = std::remove_if(trails_.begin(), trails_.end(), [](const Trail& trail) {
        // An arrived trail is kept while its emitter still plays, so particles already emitted can
        // die out before the trail is dropped.
        return trail.progress >= 1.0f && !(trail.emitter && trail.emitter->GetEmitter().IsPlaying());
    });
    trails_.erase(gone, trails_.end());
    return !trails_.empty();
}

void CellDrawerJokerRun::PlaceEmitter(Trail& trail, bool arrived, float dt) const {
    kol::ParticleEmitter& emitter = trail.emitter->GetEmitter();
    kol::ObjectPlacement& placement = emitter.GetPlacement();
    placement.anchorProvider = nullptr;
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    const kol::FloatPoint from = CellCentre(joker_);
    const kol::FloatPoint to = CellCentre(trail.target ? trail.target->GetPosition() : joker_);
    const float p = trail.progress;
    // Linear between the cell centres: p 0.25 from (2.5,3.5) to (3.5,4.5) gives (2.75,3.75);
    // without a target the emitter stays on the joker.
    placement.positions[0] =
        GetContext()->CellToScreen({(1.0f - p) * from.x + p * to.x, (1.0f - p) * from.y + p * to.y});
    emitter.SetEmitting(!arrived);
    emitter.Update(dt);
}

void CellDrawerJokerRun::Draw() {
    for (const Trail& trail : trails_) {
        if (trail.emitter) {
            trail.emitter->Draw();
        }
    }
}

CellDrawerM4JokerRun::CellDrawerM4JokerRun(const kol::RefCounterPtr<FieldDrawContext>& context,
                                           const CellPosition& joker)
    : CellDrawerJokerRun(context, joker, {"M4", kMaxTargets, true}) {}

void CellDrawerM4JokerRun::OnCellReached(Cell& cell) {
    const SymbolCode symbol = cell.symbol;
    const CellPosition position = cell.GetPosition();
    ReleaseTarget(cell);
    MatchLogic& logic = GetContext()->GetMatchLogic();
    // The cell is looked up again through the match logic's field and checked again, since it may
    // have changed while the trail flew.
    Cell* current = logic.GetField().FindCellIf(position, CellTestTile());
    if (current != nullptr && !current->IsHeld() && current->symbol != Symbol::Empty &&
        current->symbol != Symbol::Stone) {
        const MatchLogic::SettleGuard guard(logic);
        logic.DestroySymbol(*current);
        logic.CollectBuildingStone(position);
    }
    // Fired on every arrival, whether or not the symbol was destroyed.
    logic.Fire(&MatchLogicEventSink::OnJokerRunHit, logic, symbol);
}

CellDrawerM5JokerRun::CellDrawerM5JokerRun(const kol::RefCounterPtr<FieldDrawContext>& context,
                                           const CellPosition& joker)
    : CellDrawerJokerRun(context, joker, {"M5", kMaxTargets, false}),
      changes_(context, "joker_M5_disappear", "joker_M5_appear") {}

bool CellDrawerM5JokerRun::Update(float dt) {
    UpdateTrails(dt);
    changes_.Update(dt);
    // The run lasts while any trail or symbol change is left, so the appear animations are not cut
    // off when the last trail lands.
    return !GetTrails().empty() || !changes_.IsEmpty();
}

void CellDrawerM5JokerRun::OnCellReached(Cell& cell) {
    // Released first so the hold is given back on every path, including the early returns.
    ReleaseTarget(cell);
    // Only a symbol turns: the reached cell may have been emptied or given
    // the stone by another animation while the trail flew.
    if (!IsSymbol(cell.symbol) || cell.symbol == Symbol::Stone || IsJoker(cell.symbol)) {
        return;
    }
    // Without symbols in play there is nothing to turn into: the symbol stays
    // rather than being emptied.
    const std::vector<SymbolCode>& symbols = GetContext()->GetField().GetSymbols();
    if (!symbols.empty()) {
        changes_.Start(cell, symbols.back());
    }
}

}  // namespace Ombrion
