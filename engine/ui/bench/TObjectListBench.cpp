#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestTObjectTypes.h"

namespace {

constexpr int kObjectCount = 500;

// A screen of 500 test objects, each with a placement and a size, as a
// screen's layout writes them; the test types write no journal.
class FiveHundredObjects {
public:
    FiveHundredObjects() {
        kol::testing::RegisterTestTObjectTypes(nullptr);
        std::string objects;
        for (int i = 0; i < kObjectCount; ++i) {
            objects +=
                "<Object" + std::to_string(i) + "><Position>right-" + std::to_string(i) +
                ",center+5</Position><Center>center</Center><Width>40</Width><Height>20</Height></Object" +
                std::to_string(i) + ">";
        }
        bed_.WriteProjectSettings("<Screens><Big><TTestObject>" + objects + "</TTestObject></Big></Screens>");
        node_ = kol::GetSettings("project/Screens/Big");
    }

    kol::RefCounterPtr<kol::TObjectList> Load() {
        kol::ProgressInfo progress;
        return kol::TObjectList::CreateFromNode(bed_.GetScreen(), node_, nullptr, progress);
    }

private:
    kol::testing::TObjectTestBed bed_;
    kol::RefCounterPtr<kol::SettingsNode> node_;
};

// Loading the list from the settings node: groups, defaults, filters and the
// objects' own keys.
void BM_LoadFiveHundredObjects(benchmark::State& state) {
    FiveHundredObjects screen;
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.Load());
    }
    state.counters["per object"] = benchmark::Counter(
        kObjectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadFiveHundredObjects)->Unit(benchmark::kMillisecond);

// One update walk and one draw walk over the loaded list.
void BM_UpdateAndDrawFiveHundredObjects(benchmark::State& state) {
    FiveHundredObjects screen;
    const kol::RefCounterPtr<kol::TObjectList> list = screen.Load();
    for (auto _ : state) {
        list->Update(1.0f / 60.0f);
        list->Draw();
    }
    state.counters["per object"] = benchmark::Counter(
        kObjectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateAndDrawFiveHundredObjects);

}  // namespace
