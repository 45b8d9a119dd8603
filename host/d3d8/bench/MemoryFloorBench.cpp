// The frame's memory traffic alone: the floor under BM_BoardFrame and BM_BoardFramePixman.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/d3d8/bench/BoardScene.h"

namespace host::d3d8::bench {
namespace {

// Copies the background, then for each sprite reads its texels and the pixels under it and
// writes those pixels, with the cheapest operation that needs all three.
class MemoryFloor {
public:
    MemoryFloor()
        : background_(MakeTexels(kWidth, kHeight, false)),
          sprite_(MakeTexels(kSpriteSide, kSpriteSide, true)),
          target_(background_.size()) {
        for (int i = 0; i < kSprites; ++i) {
            places_.push_back(PlaceSprite(i));
        }
    }

    void DrawFrame() {
        for (int y = 0; y < kHeight; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * kWidth;
            std::memcpy(target_.data() + row, background_.data() + row, kWidth * sizeof(std::uint32_t));
        }
        for (const SpritePlace& place : places_) {
            for (int y = 0; y < kSpriteSide; ++y) {
                std::uint32_t* row =
                    target_.data() + static_cast<std::size_t>(place.top + y) * kWidth + place.left;
                const std::uint32_t* texels = sprite_.data() + static_cast<std::size_t>(y) * kSpriteSide;
                for (int x = 0; x < kSpriteSide; ++x) {
                    row[x] |= texels[x];
                }
            }
        }
    }

private:
    std::vector<std::uint32_t> background_;
    std::vector<std::uint32_t> sprite_;
    std::vector<std::uint32_t> target_;
    std::vector<SpritePlace> places_;
};

void BM_BoardFrameMemoryFloor(benchmark::State& state) {
    MemoryFloor floor;
    for (auto _ : state) {
        floor.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(FrameBytes() * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BoardFrameMemoryFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace host::d3d8::bench
