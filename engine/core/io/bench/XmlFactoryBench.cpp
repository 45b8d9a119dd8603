#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/XmlFactory.h"

namespace kol {
namespace {

// One element with the given number of attributes, inside two others.
std::string ElementWithAttributes(int count) {
    std::string text = "<r><s><Player";
    for (int i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    return text + "/></s></r>";
}

void Load(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        MemoryInputStream stream(text.data(), static_cast<uint32_t>(text.size()), "bench.xml");
        try {
            benchmark::DoNotOptimize(XmlFactory::LoadFromStream(stream));
        } catch (const Exception&) {
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// A hostile megabyte: 100,000 attributes on one element, refused by the
// reader's measure before the parser compares them with one another.
void BM_RefuseElementWithOneHundredThousandAttributes(benchmark::State& state) {
    Load(state, ElementWithAttributes(100000));
}
BENCHMARK(BM_RefuseElementWithOneHundredThousandAttributes)->Unit(benchmark::kMillisecond);

// The most attributes an element may have, for comparison.
void BM_LoadElementWithTheMostAttributes(benchmark::State& state) {
    Load(state, ElementWithAttributes(256));
}
BENCHMARK(BM_LoadElementWithTheMostAttributes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kol
