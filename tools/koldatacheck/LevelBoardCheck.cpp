#include "tools/koldatacheck/LevelBoardCheck.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicTuning.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"

namespace kol::impl {

namespace {

using Ombrion::CellPosition;
using Ombrion::Field;
using Ombrion::MatchLogic;

// Seeds 1 to this are tried before a board counts as having no starting move.
constexpr uint32_t kStartingFills = 100;
constexpr int32_t kFirstDangerRow = Ombrion::GameStateAdventure::kFirstDangerRow;
constexpr int32_t kSecondDangerRow = Ombrion::GameStateAdventure::kSecondDangerRow;

// A board as a level plays it: four coloured symbols and the bonus symbol.
// Which symbols they are does not change where they fall or match.
RefCounterPtr<Field> MakePlayingCopy(const Field& board) {
    const std::vector<Ombrion::SymbolCode> symbols{
        Ombrion::Symbol::FirstSymbol, Ombrion::Symbol::FirstSymbol + 1, Ombrion::Symbol::FirstSymbol + 2,
        Ombrion::Symbol::FirstSymbol + 3};
    return Field::Clone(board, symbols, Ombrion::BonusAccountState::kFirstBonusSymbol);
}

// The rules over a playing copy, its starting fill made with the seed.
RefCounterPtr<MatchLogic> StartBoard(const Field& board, RandomGenerator& random) {
    const Ombrion::MatchLogicTuning jokers(Ombrion::MatchLogicTuning::kDefaultJokerThreshold1,
                                           Ombrion::MatchLogicTuning::kDefaultJokerThreshold2);
    return MakeRef<MatchLogic>(MakePlayingCopy(board), false, false, jokers, random);
}

bool HasStartingMove(const Field& board) {
    for (uint32_t seed = 1; seed <= kStartingFills; ++seed) {
        RandomGenerator random(seed);
        CellPosition from;
        CellPosition to;
        if (StartBoard(board, random)->FindPossibleMove(from, to)) {
            return true;
        }
    }
    return false;
}

// A real cell that no generator's fall reaches stays empty for good, and
// its tiles can never be cleared; named by the row and column of the first
// such cell, as the level file counts them.
void CheckBoardReach(const Field& board, const std::string& file, GameDataFailures& failures) {
    const std::vector<CellPosition> outOfReach = board.FindCellsOutOfReach();
    if (outOfReach.empty()) {
        return;
    }
    std::string detail =
        "row " + std::to_string(outOfReach.front().y) + ", column " + std::to_string(outOfReach.front().x);
    if (outOfReach.size() > 1) {
        detail += ", and " + std::to_string(outOfReach.size() - 1) + " more";
    }
    failures.push_back({GameDataRule::BoardCellOutOfReach, file, detail});
}

bool IsReachable(const Field& field, const CellPosition& position) {
    const Ombrion::Cell* cell = field.GetCellAt(position);
    return cell != nullptr && cell->IsReal() && cell->HasFlag(Ombrion::CellFlag::Reachable);
}

// Whether symbols from the generators can settle in both danger rows of one
// column, as the rules mark the cells a symbol can reach.
bool ReachesDangerRows(const Field& board) {
    RandomGenerator random;
    const RefCounterPtr<MatchLogic> logic = StartBoard(board, random);
    logic->MarkReachable(false);
    const Field& field = logic->GetField();
    for (int32_t x = 0; x < field.GetWidth(); ++x) {
        if (IsReachable(field, {x, kFirstDangerRow}) && IsReachable(field, {x, kSecondDangerRow})) {
            return true;
        }
    }
    return false;
}

void CheckAdventureBoard(const Field& board, const std::string& file, GameDataFailures& failures) {
    if (board.IsMinigame()) {
        failures.push_back({GameDataRule::AdventureBoardIsMinigame, file, ""});
    }
    if (board.CountRemainingTiles() == 0) {
        failures.push_back({GameDataRule::AdventureBoardWithoutTiles, file, ""});
    }
    // The rules drop the requested stone from a generator with a real cell
    // straight below; from there it falls straight down through real cells, so
    // it always comes to rest on a cell with no real cell below, where it is
    // delivered. Chains and building stones on the way only hold it until they
    // are cleared.
    if (!board.CanDropStone()) {
        failures.push_back({GameDataRule::AdventureBoardWithoutStoneWay, file, ""});
    }
}

void CheckMinigameBoard(const Field& board, const std::string& file, GameDataFailures& failures) {
    if (!board.IsMinigame()) {
        failures.push_back({GameDataRule::LastBoardNotMinigame, file, ""});
    }
    if (!ReachesDangerRows(board)) {
        failures.push_back({GameDataRule::MinigameDangerRowsUnreached, file, ""});
    }
}

}  // namespace

void CheckLevelBoards(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures) {
    if (tuning.levelBoards.empty()) {
        return;
    }
    const size_t last = tuning.levelBoards.size() - 1;
    for (size_t index = 0; index < tuning.levelBoards.size(); ++index) {
        const Field& board = *tuning.levelBoards[index];
        const std::string file = Ombrion::GetLevelResourceName(static_cast<int32_t>(index + 1));
        if (index == last) {
            CheckMinigameBoard(board, file, failures);
        } else {
            CheckAdventureBoard(board, file, failures);
        }
        CheckBoardReach(board, file, failures);
        if (!HasStartingMove(board)) {
            failures.push_back({GameDataRule::BoardWithoutStartingMove, file,
                                "none in " + std::to_string(kStartingFills) + " seeded fills"});
        }
    }
}

}  // namespace kol::impl
