// The colour conversion of one 1024x768 video frame, on one core, with libyuv's conversion of the
// same frame beside ours. Run them side by side on one pinned core with the rounds interleaved:
//
//   taskset -c 3 build/rel/engine/media/kol_media_bench --benchmark_filter=BGRA --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/media/YCbCrConversion.h"

namespace {

class Frame {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    Frame() : luma_(kWidth * kHeight), cb_(kWidth * kHeight / 4), cr_(kWidth * kHeight / 4) {
        uint32_t state = 1;
        // Varied values, so that no clamp or table entry is favoured.
        for (std::vector<uint8_t>* plane : {&luma_, &cb_, &cr_}) {
            for (uint8_t& value : *plane) {
                state = state * 214013 + 2531011;
                value = static_cast<uint8_t>(state >> 16);
            }
        }
        picture_.luma = {kWidth, kHeight, kWidth, luma_.data()};
        picture_.cb = {kWidth / 2, kHeight / 2, kWidth / 2, cb_.data()};
        picture_.cr = {kWidth / 2, kHeight / 2, kWidth / 2, cr_.data()};
        picture_.width = kWidth;
        picture_.height = kHeight;
    }

    const kol::impl::YCbCrPicture& Picture() const { return picture_; }

    // libyuv's BT.601 studio-range conversion; its ARGB is our BGRA byte order.
    void ConvertWithLibyuv(uint8_t* destination) const {
        libyuv::I420ToARGB(luma_.data(), kWidth, cb_.data(), kWidth / 2, cr_.data(), kWidth / 2, destination,
                           kWidth * 4, kWidth, kHeight);
    }

private:
    std::vector<uint8_t> luma_;
    std::vector<uint8_t> cb_;
    std::vector<uint8_t> cr_;
    kol::impl::YCbCrPicture picture_;
};

void BM_ConvertFrameToBGRA(benchmark::State& state) {
    const Frame frame;
    std::vector<uint8_t> out(Frame::kWidth * Frame::kHeight * 4);
    for (auto _ : state) {
        kol::impl::ConvertYCbCrToBGRA(frame.Picture(), out.data(), Frame::kWidth * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToBGRA)->Unit(benchmark::kMillisecond);

void BM_ConvertFrameToBGRALibyuv(benchmark::State& state) {
    const Frame frame;
    std::vector<uint8_t> out(Frame::kWidth * Frame::kHeight * 4);
    for (auto _ : state) {
        frame.ConvertWithLibyuv(out.data());
        benchmark::DoNotOptimize(out.data());
    }
    std::vector<uint8_t> ours(out.size());
    kol::impl::ConvertYCbCrToBGRA(frame.Picture(), ours.data(), Frame::kWidth * 4);
    int largest = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        largest = std::max(largest, std::abs(int(out[i]) - int(ours[i])));
    }
    state.counters["largest_difference"] = largest;
}
BENCHMARK(BM_ConvertFrameToBGRALibyuv)->Unit(benchmark::kMillisecond);

void BM_ConvertFrameToLuminance(benchmark::State& state) {
    const Frame frame;
    std::vector<uint8_t> out(Frame::kWidth * Frame::kHeight);
    for (auto _ : state) {
        kol::impl::ConvertYCbCrToLuminance(frame.Picture(), out.data(), Frame::kWidth);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToLuminance)->Unit(benchmark::kMillisecond);

}  // namespace
