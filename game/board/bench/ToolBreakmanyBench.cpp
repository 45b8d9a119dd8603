// The Breakmany tool on a 10 x 10 board: made on the board's centre with a
// diamond of size 5 (41 cells held) and run until its last ring has struck,
// one ring a frame, over the match rules without a screen listening.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace {

using kol::RefCounterPtr;

constexpr int kBoardSide = 10;

// A board of 10 x 10 real cells inside its border frame.
RefCounterPtr<Ombrion::Field> MakeField() {
    std::string level = "<Level><Field field_width='10' field_height='10'>";
    for (int y = 1; y <= kBoardSide; ++y) {
        for (int x = 1; x <= kBoardSide; ++x) {
            level += "<Cell x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/>";
        }
    }
    level += "</Field></Level>";
    const RefCounterPtr<Ombrion::Field> board = Ombrion::Field::FromLevel(*kol::testing::ParseXml(level), {});
    return Ombrion::Field::Clone(*board, {100, 101, 102, 103, 104}, 300);
}

// Puts a symbol back on every real cell.
void Refill(Ombrion::Field& field) {
    for (int32_t y = 1; y <= kBoardSide; ++y) {
        for (int32_t x = 1; x <= kBoardSide; ++x) {
            field.GetCellAt({x, y})->symbol = 100 + (x + y) % 5;
        }
    }
}

// The match screen's description with one symbol and one border image, and the tool's size.
void WriteData(const kol::testing::TObjectTestBed& bed) {
    const kol::testing::DataFolder& data = bed.GetEnvironment().GetData();
    data.WriteGameData("xml/animations.xml", std::string("<Animations><Match><ScreenName>") +
                                                 Ombrion::FieldDrawContext::kAnimationsName +
                                                 "</ScreenName></Match></Animations>");
    const kol::IntRect rect{0, 0, 4, 8};
    for (const auto& [atlas, image] :
         {std::pair{"gfx/board/symbols", "symbol_1"}, {"gfx/board/borders", "border1"}}) {
        kol::testing::WriteAtlasDescription(data, atlas, {{image, rect, rect}});
        kol::testing::WriteDataPicture(data, atlas,
                                       kol::testing::MakeFilledPicture(4, 8, {40, 80, 120, 255}));
    }
    bed.WriteProjectSettings(
        "<Screens><Match><Width>1000</Width><Height>700</Height><Symbol><Source>gfx/board/symbols</Source>"
        "</Symbol><Border><Ids>1</Ids><Source>gfx/board/borders</Source></Border>"
        "<Properties><CellSize>40,30</CellSize></Properties></Match></Screens>"
        "<Game><Tools><Breakmany><Size>5</Size></Breakmany></Tools></Game>");
    kol::ResourceLoader::GetInstance()->ClearCache();
}

void BM_BreakmanyRings(benchmark::State& state) {
    const kol::testing::TObjectTestBed bed;
    WriteData(bed);
    kol::RandomGenerator random(7);
    const auto logic = kol::MakeRef<Ombrion::MatchLogic>(MakeField(), true, true, random);
    const auto screen = kol::MakeRef<Ombrion::MatchResourceScreen>(
        bed.GetContextPtr(), "project/Screens/Match", kol::ProgressInfo());
    const auto fieldDrawer = kol::MakeRef<Ombrion::FieldDrawer>();
    const auto context = kol::MakeRef<Ombrion::FieldDrawContext>(*screen, *fieldDrawer, logic);
    Refill(logic->GetField());
    double rings = 0.0;
    for (auto _ : state) {
        const RefCounterPtr<Ombrion::ToolBreakmanyDrawer> tool =
            Ombrion::ToolBreakmanyDrawer::Create(context, false, {5, 5});
        while (tool->Update(0.0f)) {
        }
        rings += static_cast<double>(tool->GetRingsStruck());
        state.PauseTiming();
        Refill(logic->GetField());
        state.ResumeTiming();
    }
    state.counters["rings"] = benchmark::Counter(rings, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BreakmanyRings)->Unit(benchmark::kMicrosecond);

}  // namespace
