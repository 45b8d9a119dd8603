/*
 * Picks the simulated player's next swap. The greedy model takes whatever
 * MatchLogic::FindPossibleMove gives. The random model lists every accepted swap between
 * neighbouring cells and draws one with the engine's generator. A swap is accepted when both cells
 * can move and either one holds a joker or the swap would make a match.
 */
#include "tools/kolplaytest/MoveChooser.h"

#include "game/rules/Cell.h"
#include "game/rules/Field.h"
#include "game/rules/MatchList.h"

namespace Ombrion {

namespace {

bool IsAcceptedSwap(MatchLogic& logic, const CellPosition& a, const CellPosition& b) {
    if (!logic.IsMovableAt(a) || !logic.IsMovableAt(b)) {
        return false;
    }
    const Field& field = logic.GetField();
    // A swap with a joker is always accepted, without testing for a match.
    if (IsJoker(field.GetCell(a)->symbol) || IsJoker(field.GetCell(b)->symbol)) {
        return true;
    }
    MatchList matches(field);
    return logic.WouldMatchAfterSwap(a, b, matches) > 0;
}

}  // namespace

const char* PlayerModelName(PlayerModel model) {
    return model == PlayerModel::Greedy ? "greedy" : "random";
}

std::vector<Move> ListAcceptedSwaps(MatchLogic& logic) {
    std::vector<Move> moves;
    const Field& field = logic.GetField();
    // Each cell is paired only with its right and lower neighbours, so each adjacent pair is tried
    // once.
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const CellPosition from{x, y};
            for (const CellPosition to : {CellPosition{x + 1, y}, CellPosition{x, y + 1}}) {
                if (IsAcceptedSwap(logic, from, to)) {
                    moves.push_back({from, to});
                }
            }
        }
    }
    return moves;
}

bool ChooseMove(PlayerModel model, MatchLogic& logic, kol::RandomGenerator& random, Move& move) {
    if (model == PlayerModel::Greedy) {
        return logic.FindPossibleMove(move.from, move.to);
    }
    const std::vector<Move> moves = ListAcceptedSwaps(logic);
    if (moves.empty()) {
        return false;
    }
    // The index is the generator's next value modulo the number of moves.
    move = moves[static_cast<size_t>(random.Next()) % moves.size()];
    return true;
}

}  // namespace Ombrion
