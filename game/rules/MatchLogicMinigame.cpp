// The minigame board: its starting fill, sliding and timed generation.
#include <algorithm>
#include <cmath>

#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

const CellPosition kDown{0, 1};

// More passes than any call can use: a board on which generators exist wins
// a draw long before, and a board without an empty generator stops after its first pass.
constexpr float kMaxGenerationPasses = 1.0e6f;

}  // namespace

bool MatchLogic::PopulateMinigameBoard() {
    bool changed = false;
    const int32_t height = field_->GetHeight();
    for (int32_t y = height - 2; y >= height - 1 - height / 3; --y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* cell = FreeEmptyCellAt({x, y});
            if (cell != nullptr && PutRandomSymbol(*cell)) {
                changed = true;
            }
        }
    }
    return changed;
}

bool MatchLogic::SlideStep() {
    bool moved = false;
    for (int32_t y = field_->GetHeight() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* cell = MovableCellAt({x, y});
            if (cell != nullptr && !cell->HasFlag(CellFlag::Matched) && TrySlide(*cell)) {
                moved = true;
            }
        }
    }
    return moved;
}

// Down when the cell below is free; otherwise, unless a symbol rests on it,
// diagonally down past a column that holds no symbol beside it or above that.
bool MatchLogic::TrySlide(Cell& cell) {
    const CellPosition position = cell.GetPosition();
    if (Cell* below = FreeEmptyCellAt(position + kDown)) {
        MoveSymbol(cell, *below);
        return true;
    }
    if (HoldsSymbolAt(position - kDown)) {
        return false;
    }
    const int32_t side = random_.Next() % 2 == 1 ? 1 : -1;
    for (const int32_t dx : {side, -side}) {
        const CellPosition beside = position + CellPosition{dx, 0};
        if (HoldsSymbolAt(beside) || HoldsSymbolAt(beside - kDown)) {
            continue;
        }
        if (Cell* target = FreeEmptyCellAt(beside + kDown)) {
            MoveSymbol(cell, *target);
            return true;
        }
    }
    return false;
}

// The chance of a generation rises as the timer runs out, spread over the
// frames left until then; once the timer is a whole delay overdue, each empty
// generator wins one draw in the board's width.
void MatchLogic::GenerateTimed(float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    const float timer = generateTimer_;
    const float framesLeft = std::floor(std::max(timer, 0.0f) / dt) + 1.0f;
    const float chance = std::min(1.0f - timer / currentDelay_, 1.0f);
    const float draw = static_cast<float>(random_.Next());
    if (!(draw <= chance / framesLeft * static_cast<float>(kol::RandomGenerator::kMax))) {
        return;
    }
    const float passes =
        timer >= 0.0f ? 1.0f : std::min(std::floor(-timer / currentDelay_), kMaxGenerationPasses);
    for (int32_t pass = 0; static_cast<float>(pass) < passes; ++pass) {
        bool anyGenerator = false;
        for (int32_t y = field_->GetHeight() - 1; y >= 0; --y) {
            for (int32_t x = 0; x < field_->GetWidth(); ++x) {
                Cell* cell = FreeEmptyCellAt({x, y});
                if (cell == nullptr || !cell->generator) {
                    continue;
                }
                anyGenerator = true;
                if (random_.Next() % field_->GetWidth() != 0) {
                    continue;
                }
                currentDelay_ = field_->ComputeGenerationDelay();
                generateTimer_ = timer >= 0.0f ? timer + currentDelay_ : 0.0f;
                if (PutRandomSymbol(*cell)) {
                    Fire(&MatchLogicEventSink::OnSymbolAppeared, *this, cell->GetPosition());
                }
                return;
            }
        }
        // The board does not change between passes: without an empty
        // generator no later pass can win either.
        if (!anyGenerator) {
            return;
        }
    }
}

}  // namespace Ombrion
