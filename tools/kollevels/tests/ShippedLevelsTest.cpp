#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"
#include "tools/kollevels/LevelBuilder.h"

namespace kol::impl {
namespace {

using Ombrion::Cell;
using Ombrion::Field;

bool IsRealAt(const Field& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCellAt({x, y});
    return cell != nullptr && cell->IsReal();
}

// A cell the stone falls through: real, without chain or building stone.
bool IsOpenAt(const Field& board, int32_t x, int32_t y) {
    const Cell* cell = board.GetCellAt({x, y});
    return cell != nullptr && cell->IsReal() && cell->lock == 0 &&
           cell->symbol != Ombrion::Symbol::BuildingStone;
}

// The stone drops from a generator with a real cell below and must come to a
// cell with no real cell below; a chain or building stone stops it.
bool HasStraightWayDown(const Field& board) {
    for (int32_t x = 0; x < board.GetWidth(); ++x) {
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            const Cell* cell = board.GetCellAt({x, y});
            if (cell == nullptr || !cell->generator || !IsRealAt(board, x, y + 1)) {
                continue;
            }
            int32_t bottom = y;
            while (IsOpenAt(board, x, bottom) && IsRealAt(board, x, bottom + 1)) {
                ++bottom;
            }
            if (IsOpenAt(board, x, bottom)) {
                return true;
            }
        }
    }
    return false;
}

// Which cells symbols can fall into from the generators, straight or
// diagonally; with blockers, chained cells and building stones pass nothing.
std::vector<bool> MarkReachable(const Field& board, bool blockers) {
    std::vector<bool> reachable(board.GetSlotCount(), false);
    const auto marked = [&](int32_t x, int32_t y) {
        return board.Contains({x, y}) && reachable[board.SlotOf({x, y})];
    };
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const Cell* cell = board.GetCell({x, y});
            if (cell == nullptr || !cell->IsReal() || (blockers && !IsOpenAt(board, x, y))) {
                continue;
            }
            reachable[board.SlotOf({x, y})] =
                cell->generator || marked(x - 1, y - 1) || marked(x, y - 1) || marked(x + 1, y - 1);
        }
    }
    return reachable;
}

int32_t CountObstacles(const Field& board) {
    int32_t count = 0;
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const Cell* cell = board.GetCell({x, y});
            if (cell != nullptr && cell->IsReal()) {
                count += cell->tile + cell->lock;
            }
        }
    }
    return count;
}

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<::kol::testing::TemporaryFolder>();
        std::ostringstream log;
        BuildLevels(KOL_LEVEL_RECIPES, folder_->File("levels"), log);
        const int32_t levelCount = XmlFactory::LoadFromFile(std::string(KOL_XML_PACKAGE) + "/project.xml")
                                       ->GetInt("Game/LevelCount", 0);
        for (int32_t number = 1; number <= levelCount + 1; ++number) {
            const std::string path = folder_->File("levels/" + GetLevelFileName(number));
            boards_.push_back(Field::FromLevel(*XmlFactory::LoadFromFile(path), {}));
        }
    }
    static void TearDownTestSuite() {
        boards_.clear();
        folder_.reset();
    }

    static std::unique_ptr<::kol::testing::TemporaryFolder> folder_;
    static std::vector<RefCounterPtr<Field>> boards_;
};

std::unique_ptr<::kol::testing::TemporaryFolder> ShippedLevels::folder_;
std::vector<RefCounterPtr<Field>> ShippedLevels::boards_;

TEST_F(ShippedLevels, AreFortyAdventureBoardsAndTheMinigameAsTheTuningCounts) {
    ASSERT_EQ(boards_.size(), 41u);
    EXPECT_TRUE(boards_.back()->IsMinigame());
    for (size_t level = 0; level + 1 < boards_.size(); ++level) {
        EXPECT_FALSE(boards_[level]->IsMinigame()) << "level " << level + 1;
    }
}

TEST_F(ShippedLevels, AdventureBoardsCanBeSolved) {
    for (size_t level = 0; level + 1 < boards_.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const Field& board = *boards_[level];
        // 7 to 9 cells each way, with the margins.
        EXPECT_GE(board.GetWidth(), 9);
        EXPECT_LE(board.GetWidth(), 11);
        EXPECT_GE(board.GetHeight(), 9);
        EXPECT_LE(board.GetHeight(), 11);
        EXPECT_GT(board.CountRemainingTiles(), 0);
        EXPECT_TRUE(HasStraightWayDown(board));
        // Once chains and stones are gone, symbols reach every cell, so every tile can be matched away.
        const std::vector<bool> reachable = MarkReachable(board, false);
        for (size_t slot = 0; slot < board.GetSlotCount(); ++slot) {
            const Ombrion::CellPosition position{
                static_cast<int32_t>(slot % static_cast<size_t>(board.GetWidth())),
                static_cast<int32_t>(slot / static_cast<size_t>(board.GetWidth()))};
            EXPECT_EQ(reachable[slot], IsRealAt(board, position.x, position.y)) << position.ToString();
        }
    }
}

// Every real cell has all eight neighbours inside the grid, so each edge of
// the board, the lower one too, gets the border cells its frame is drawn on.
TEST_F(ShippedLevels, EveryBoardHasRoomForItsBorderOnAllSides) {
    for (size_t level = 0; level < boards_.size(); ++level) {
        const Field& board = *boards_[level];
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            for (int32_t x = 0; x < board.GetWidth(); ++x) {
                if (!IsRealAt(board, x, y)) {
                    continue;
                }
                EXPECT_TRUE(x > 0 && y > 0 && x + 1 < board.GetWidth() && y + 1 < board.GetHeight())
                    << "level " << level + 1 << ": the real cell " << x << ", " << y
                    << " lies on the grid's edge";
            }
        }
    }
}

TEST_F(ShippedLevels, TheMinigameGeneratorsFillItsUpperRows) {
    const Field& board = *boards_.back();
    const std::vector<bool> reachable = MarkReachable(board, true);
    for (const int32_t y : {2, 3}) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            if (IsRealAt(board, x, y)) {
                EXPECT_TRUE(reachable[board.SlotOf({x, y})]) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(IsRealAt(board, 1, 2));
    EXPECT_TRUE(IsRealAt(board, 1, 3));
}

TEST_F(ShippedLevels, GetHarderOverTheAdventure) {
    const auto obstacles = [&](size_t first, size_t count) {
        int32_t sum = 0;
        for (size_t level = first; level < first + count; ++level) {
            sum += CountObstacles(*boards_[level]);
        }
        return sum;
    };
    // Each ten levels hold more tile layers and chains than the ten before.
    for (size_t first = 10; first + 10 < boards_.size(); first += 10) {
        EXPECT_GT(obstacles(first, 10), obstacles(first - 10, 10)) << "levels from " << first + 1;
    }
}

}  // namespace
}  // namespace kol::impl
