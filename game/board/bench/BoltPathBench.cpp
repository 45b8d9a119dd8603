// The Bolt's path search on a 10 x 10 board: the three paths from the middle
// grown by the five steps of a default bolt, on an open board and on one
// where most tries land on the stone or an empty cell. Goal: a whole search
// in at most 20 microseconds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/board/tools/BoltPaths.h"
#include "game/rules/Field.h"

namespace {

using kol::RefCounterPtr;

constexpr int kBoardSide = 10;
constexpr int kSteps = 5;
constexpr Ombrion::CellPosition kTarget{5, 5};

// Real cells from 1 to 10 in each direction, filled with plain symbols.
RefCounterPtr<Ombrion::Field> MakeField() {
    std::string level = "<Level><Field field_width='12' field_height='12'>";
    for (int y = 1; y <= kBoardSide; ++y) {
        for (int x = 1; x <= kBoardSide; ++x) {
            level += "<Cell x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/>";
        }
    }
    level += "</Field></Level>";
    const RefCounterPtr<Ombrion::Field> board = Ombrion::Field::FromLevel(*kol::testing::ParseXml(level), {});
    RefCounterPtr<Ombrion::Field> field = Ombrion::Field::Clone(*board, {100, 101, 102, 103, 104}, 300);
    for (int y = 1; y <= kBoardSide; ++y) {
        for (int x = 1; x <= kBoardSide; ++x) {
            field->GetCell({x, y})->symbol = static_cast<Ombrion::SymbolCode>(100 + (x * 7 + y * 3) % 5);
        }
    }
    return field;
}

// Three cells of every four no bolt may land on: stones and empty cells.
void BlockMostCells(Ombrion::Field& field) {
    for (int y = 1; y <= kBoardSide; ++y) {
        for (int x = 1; x <= kBoardSide; ++x) {
            const Ombrion::CellPosition position{x, y};
            if (position != kTarget && (x + 2 * y) % 4 != 0) {
                field.GetCell(position)->symbol =
                    (x + y) % 2 == 0 ? Ombrion::Symbol::Stone : Ombrion::Symbol::Empty;
            }
        }
    }
}

void BM_BoltPathSearch(benchmark::State& state) {
    const RefCounterPtr<Ombrion::Field> field = MakeField();
    if (state.range(0) != 0) {
        BlockMostCells(*field);
    }
    kol::SeedRandom(1);
    int64_t stepsFound = 0;
    for (auto _ : state) {
        Ombrion::BoltPaths paths(kTarget);
        for (int step = 0; step < kSteps; ++step) {
            stepsFound += paths.ChooseStep(*field).has_value() ? 1 : 0;
        }
        benchmark::DoNotOptimize(paths);
    }
    state.counters["steps found"] =
        benchmark::Counter(static_cast<double>(stepsFound), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoltPathSearch)->ArgName("blocked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
