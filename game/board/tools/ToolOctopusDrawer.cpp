#include "game/board/tools/ToolOctopusDrawer.h"

#include <cstddef>
#include <utility>

#include "engine/core/base/Random.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/screens/GameContext.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/CellTest.h"

namespace Ombrion {

namespace {

// The free real cells that hold the symbol, column by column.
std::vector<CellPosition> FindCellsWithSymbol(const Field& field, SymbolCode symbol) {
    std::vector<CellPosition> cells;
    for (int32_t x = 0; x < field.GetWidth(); ++x) {
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            const Cell* cell = field.FindCellIf({x, y}, CellTestTile());
            if (cell != nullptr && !cell->IsHeld() && cell->symbol == symbol) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

// Keeps a random half (rounded down): each of the first places in turn takes
// one of the cells not yet placed.
void KeepRandomHalf(std::vector<CellPosition>& cells) {
    const size_t count = cells.size() / 2;
    for (size_t place = 0; place < count; ++place) {
        const size_t other = place + static_cast<size_t>(kol::Random()) % (cells.size() - place);
        std::swap(cells[place], cells[other]);
    }
    cells.resize(count);
}

}  // namespace

kol::RefCounterPtr<ToolOctopusDrawer> ToolOctopusDrawer::Create(
    const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded, const CellPosition& cell) {
    const Field& field = context->GetField();
    if (!IsToolTarget(field, cell)) {
        return nullptr;
    }
    std::vector<CellPosition> targets = FindCellsWithSymbol(field, field.GetCell(cell)->symbol);
    // Half of a colour alone on the board is none: the tool runs, and is
    // charged, without destroying anything.
    if (!upgraded) {
        KeepRandomHalf(targets);
    }
    return kol::RefCounterPtr<ToolOctopusDrawer>(
        new ToolOctopusDrawer(context, upgraded, std::move(targets)));
}

ToolOctopusDrawer::ToolOctopusDrawer(const kol::RefCounterPtr<FieldDrawContext>& context, bool upgraded,
                                     std::vector<CellPosition> targets)
    : CellDrawer(context), targets_(std::move(targets)) {
    std::vector<kol::RefCounterPtr<Cell>> held;
    for (const CellPosition& target : targets_) {
        held.push_back(HoldCell(target));
    }
    context->GetScreen().GetContext().GetSoundEngine().Play(ToolSoundName("tool_2_zen_", upgraded));
    MatchLogic& logic = context->GetMatchLogic();
    for (const kol::RefCounterPtr<Cell>& cell : held) {
        ReleaseCell(*cell);
        StrikeToolTarget(logic, cell->GetPosition());
    }
}

}  // namespace Ombrion
