#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/io/XmlFactory.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {
namespace {

constexpr int32_t kSide = 10;
// The shipped thresholds, fixed so that what is measured needs no data folder.
constexpr MatchLogicTuning kTuning{3, 4};

// A saved field of kSide by kSide real cells inside the margins, with
// generators along the top row, not yet populated.
kol::RefCounterPtr<Field> MakeCascadeField() {
    const int32_t width = kSide + 2;
    const int32_t height = kSide + 1;
    std::string cells;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (x > 0 || y > 0) {
                cells += ';';
            }
            const bool real = x >= 1 && x <= kSide && y >= 1;
            if (real) {
                cells += y == 1 ? "1,0,0,0" : "0,0,0,0";
            }
        }
    }
    const kol::RefCounterPtr<kol::XmlNode> node = kol::XmlFactory::CreateDocument("Field");
    node->SetInt("Width", width);
    node->SetInt("Height", height);
    node->SetString("Balls", "100,101,102,103,300");
    node->SetString("Cells", cells);
    return Field::LoadFromXml(*node);
}

std::vector<SymbolCode> SaveSymbols(const Field& field) {
    std::vector<SymbolCode> symbols;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCell({x, y});
            symbols.push_back(cell != nullptr ? cell->symbol : Symbol::Empty);
        }
    }
    return symbols;
}

void RestoreSymbols(Field& field, const std::vector<SymbolCode>& symbols) {
    size_t slot = 0;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x, ++slot) {
            if (Cell* cell = field.GetCell({x, y})) {
                cell->symbol = symbols[slot];
                cell->flags = 0;
            }
        }
    }
}

// Building the starting board of an empty 10 by 10 level: fill, clear the
// lines, refill until no line is left and a move exists.
void BM_ConstructCascadeBoard(benchmark::State& state) {
    kol::RandomGenerator random(1);
    const kol::RefCounterPtr<Field> field = MakeCascadeField();
    const std::vector<SymbolCode> empty = SaveSymbols(*field);
    for (auto _ : state) {
        RestoreSymbols(*field, empty);
        field->SetPopulated(false);
        const kol::RefCounterPtr<MatchLogic> logic(new MatchLogic(field, true, true, kTuning, random));
        benchmark::DoNotOptimize(logic.Get());
    }
}
BENCHMARK(BM_ConstructCascadeBoard);

// The best hint on a full 10 by 10 board: every swap of neighbours is tried and scored.
void BM_FindPossibleMove(benchmark::State& state) {
    kol::RandomGenerator random(7);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(MakeCascadeField(), true, true, kTuning, random));
    CellPosition from;
    CellPosition to;
    for (auto _ : state) {
        benchmark::DoNotOptimize(logic->FindPossibleMove(from, to));
    }
}
BENCHMARK(BM_FindPossibleMove);

// A swap that makes a line, then settling until the board rests again: the
// removal, falling, refilling and every further match of the cascade.
void BM_SwapAndSettle(benchmark::State& state) {
    kol::RandomGenerator random(3);
    const kol::RefCounterPtr<Field> field = MakeCascadeField();
    const kol::RefCounterPtr<MatchLogic> logic(new MatchLogic(field, true, true, kTuning, random));
    const std::vector<SymbolCode> start = SaveSymbols(*field);
    CellPosition from;
    CellPosition to;
    if (!logic->FindPossibleMove(from, to)) {
        state.SkipWithError("the starting board has no move");
        return;
    }
    for (auto _ : state) {
        RestoreSymbols(*field, start);
        logic->TrySwap(from, to);
        logic->Settle();
    }
}
BENCHMARK(BM_SwapAndSettle);

}  // namespace
}  // namespace Ombrion
