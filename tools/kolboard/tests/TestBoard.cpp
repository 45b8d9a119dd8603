#include "tools/kolboard/tests/TestBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/app/GameEdition.h"
#include "engine/core/resources/ResourceLoader.h"
#include "game/rules/Cell.h"
#include "game/rules/MatchList.h"

namespace Ombrion::testing {

std::string GetTestBoardPath() {
    return std::string(KOL_TEST_DATA_DIR) + "/board.xml";
}

void UseShippedData() {
    kol::ResourceLoader::GetInstance()->SetDataDirectory(KOL_SHIPPED_DATA_ROOT);
    kol::GameEdition::GetInstance()->Install();
}

std::string GetChainsBoardPath() {
    return std::string(KOL_TEST_DATA_DIR) + "/chains_board.xml";
}

namespace {

// True when the lines cover a chained cell and a cell with a tile and no chain.
bool BreaksChainAndTile(const MatchList& matches) {
    bool chain = false;
    bool tile = false;
    for (const CellPosition& position : matches.CollectCells()) {
        const Cell* cell = matches.GetField().GetCellAt(position);
        chain = chain || cell->lock > 0;
        tile = tile || (cell->lock == 0 && cell->tile > 0);
    }
    return chain && tile;
}

// The first swap in row order (a cell's swap to the right before its swap
// down) of two movable cells that the condition takes, given what the logic's
// WouldMatchAfterSwap answers for it and the lines it found.
std::optional<CellPositionPair> FindSwap(MatchLogic& logic,
                                         const std::function<bool(int32_t, const MatchList&)>& takes) {
    const Field& field = logic.GetField();
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            for (const CellPosition step : {CellPosition{1, 0}, CellPosition{0, 1}}) {
                const CellPosition from{x, y};
                const CellPosition to = from + step;
                MatchList matches(field);
                if (logic.IsMovableAt(from) && logic.IsMovableAt(to) &&
                    takes(logic.WouldMatchAfterSwap(from, to, matches), matches)) {
                    return CellPositionPair{from, to};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<CellPositionPair> FindChainAndTileMove(MatchLogic& logic) {
    const std::optional<CellPositionPair> move = FindSwap(logic, [](int32_t lines, const MatchList& matches) {
        return lines > 0 && BreaksChainAndTile(matches);
    });
    if (!move) {
        ADD_FAILURE() << "no swap of the board breaks a chain and a tile";
    }
    return move;
}

KnownMoves FindKnownMoves(MatchLogic& logic) {
    KnownMoves moves;
    EXPECT_TRUE(logic.FindPossibleMove(moves.matching.from, moves.matching.to)) << "the board has no move";
    const std::optional<CellPositionPair> rejected =
        FindSwap(logic, [](int32_t lines, const MatchList&) { return lines == 0; });
    if (rejected) {
        moves.rejected = *rejected;
    } else {
        ADD_FAILURE() << "every swap of the board makes a line";
    }
    return moves;
}

}  // namespace Ombrion::testing
