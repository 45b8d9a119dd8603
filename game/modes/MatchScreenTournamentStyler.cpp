/*
 * Builds the cell drawers for the tournament's board animations. StartFieldAnimation chooses the
 * board that the animated one is compared with: the previous board for an appearing board, the
 * current board otherwise. FindKeptCells turns that comparison into the positions spared the first
 * or the second animation. The construct-field drawer and the frame drawer both take their timing
 * from the screen's properties section named after the kind.
 */
#include "game/modes/MatchScreenTournamentStyler.h"

#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

// A cell of the board proper, not a border or a hole.
const Cell* RealCellAt(const Field& field, const CellPosition& position) {
    const Cell* cell = field.GetCellAt(position);
    // Missing and non-real cells both give null, so the comparison skips every position that
    // either board lacks.
    return cell != nullptr && cell->IsReal() ? cell : nullptr;
}

}  // namespace

MatchScreenTournamentStyler::KeptCells MatchScreenTournamentStyler::FindKeptCells(int32_t kind,
                                                                                  const Field& animated,
                                                                                  const Field* other) {
    KeptCells kept;
    // Any other kind, or no board to compare with, gives two empty sets, so every cell animates.
    if (other == nullptr || (kind != kFieldAppear && kind != kFieldSolvedDisappear)) {
        return kept;
    }
    for (int32_t y = 0; y < animated.GetHeight(); ++y) {
        for (int32_t x = 0; x < animated.GetWidth(); ++x) {
            const CellPosition position{x, y};
            const Cell* mine = RealCellAt(animated, position);
            const Cell* theirs = RealCellAt(*other, position);
            if (mine == nullptr || theirs == nullptr) {
                continue;
            }
            // The solved board keeps every position that is real on both boards, whatever the
            // cells hold.
            if (kind == kFieldSolvedDisappear) {
                kept.withoutFirst.insert(position);
                kept.withoutSecond.insert(position);
            } else if (mine->symbol == theirs->symbol) {
                // The same symbol spares only the first animation; a matching tile spares the
                // second as well. A cell with the same symbol but a different tile lands only in
                // withoutFirst.
                kept.withoutFirst.insert(position);
                if (mine->tile == theirs->tile) {
                    kept.withoutSecond.insert(position);
                }
            }
        }
    }
    return kept;
}

kol::RefCounterPtr<kol::SettingsNode> MatchScreenTournamentStyler::FindSection(int32_t kind) const {
    // The section is looked up under the screen's properties by the name that FieldAnimationName
    // gives the kind.
    return FindFieldAnimationSection(*screen_.GetProperties(), FieldAnimationName(kind, false));
}

kol::RefCounterPtr<CellDrawer> MatchScreenTournamentStyler::StartFieldAnimation(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    // A new board is built before it becomes the current one: it grows out of
    // the previous board. The solved board goes under the current one.
    const MatchScreen* other = kind == kFieldAppear ? screen_.GetPreviousBoard() : screen_.GetCurrentBoard();
    // With no board to compare with, the field stays null and FindKeptCells keeps nothing.
    const Field* otherField = other != nullptr ? &other->GetMatchLogic().GetField() : nullptr;
    const KeptCells kept = FindKeptCells(kind, context->GetField(), otherField);
    return kol::MakeRef<CellDrawerConstructField>(kept.withoutFirst, kept.withoutSecond, context, kind,
                                                  FindSection(kind), true);
}

kol::RefCounterPtr<CellDrawer> MatchScreenTournamentStyler::CreateFrameDrawer(
    const kol::RefCounterPtr<FieldDrawContext>& context, int32_t kind) {
    // The frame drawer reads the same section as the field animation of that kind.
    return MakeFrameDrawer(context, kind, FindSection(kind));
}

}  // namespace Ombrion
