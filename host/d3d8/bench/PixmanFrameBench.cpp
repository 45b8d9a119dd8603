// The board frame drawn by pixman, the peer of BM_BoardFrame. Pixman blends premultiplied
// colours, so the sprite's texels are premultiplied once, as a texture upload would; the tint
// is applied every frame, as our device does: each sprite is first tinted into a scratch image
// through a solid mask with component alpha, then laid over the frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/bench/BoardScene.h"

namespace host::d3d8::bench {
namespace {

std::uint32_t Channel(std::uint32_t color, int shift) {
    return color >> shift & 255;
}

std::vector<std::uint32_t> Premultiplied(std::vector<std::uint32_t> texels) {
    for (std::uint32_t& texel : texels) {
        const std::uint32_t alpha = texel >> 24;
        std::uint32_t premultiplied = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            premultiplied |= Divide255(Channel(texel, shift) * alpha) << shift;
        }
        texel = premultiplied;
    }
    return texels;
}

// The mask that turns a premultiplied texel into the premultiplied texel x vertex colour x
// texture factor: alpha a = colour alpha x factor alpha, each colour channel c x a.
pixman_image_t* MakeTint(D3DCOLOR color) {
    const std::uint32_t alpha = Divide255(Channel(color, 24) * Channel(kTextureFactor, 24));
    auto wide = [](std::uint32_t value) { return static_cast<std::uint16_t>(value * 257); };
    const pixman_color_t tint{wide(Divide255(Channel(color, 16) * alpha)),
                              wide(Divide255(Channel(color, 8) * alpha)),
                              wide(Divide255(Channel(color, 0) * alpha)), wide(alpha)};
    pixman_image_t* image = pixman_image_create_solid_fill(&tint);
    pixman_image_set_component_alpha(image, 1);
    return image;
}

pixman_image_t* Wrap(pixman_format_code_t format, int width, int height, std::vector<std::uint32_t>& pixels) {
    return pixman_image_create_bits(format, width, height, pixels.data(), width * 4);
}

class PixmanBoard {
public:
    PixmanBoard()
        : backgroundTexels_(MakeTexels(kWidth, kHeight, false)),
          spriteTexels_(Premultiplied(MakeTexels(kSpriteSide, kSpriteSide, true))),
          scratchPixels_(spriteTexels_.size()),
          targetPixels_(backgroundTexels_.size()),
          background_(Wrap(PIXMAN_a8r8g8b8, kWidth, kHeight, backgroundTexels_)),
          sprite_(Wrap(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide, spriteTexels_)),
          scratch_(Wrap(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide, scratchPixels_)),
          target_(Wrap(PIXMAN_x8r8g8b8, kWidth, kHeight, targetPixels_)) {
        for (int i = 0; i < kSprites; ++i) {
            places_.push_back(PlaceSprite(i));
            tints_.push_back(MakeTint(places_.back().color));
        }
    }
    PixmanBoard(const PixmanBoard&) = delete;
    PixmanBoard& operator=(const PixmanBoard&) = delete;
    ~PixmanBoard() {
        for (pixman_image_t* image : tints_) {
            pixman_image_unref(image);
        }
        for (pixman_image_t* image : {background_, sprite_, scratch_, target_}) {
            pixman_image_unref(image);
        }
    }

    void DrawFrame() {
        pixman_image_composite32(PIXMAN_OP_SRC, background_, nullptr, target_, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        for (int i = 0; i < kSprites; ++i) {
            pixman_image_composite32(PIXMAN_OP_SRC, sprite_, tints_[i], scratch_, 0, 0, 0, 0, 0, 0,
                                     kSpriteSide, kSpriteSide);
            pixman_image_composite32(PIXMAN_OP_OVER, scratch_, nullptr, target_, 0, 0, 0, 0, places_[i].left,
                                     places_[i].top, kSpriteSide, kSpriteSide);
        }
    }

    const std::vector<std::uint32_t>& Pixels() const { return targetPixels_; }

private:
    std::vector<std::uint32_t> backgroundTexels_;
    std::vector<std::uint32_t> spriteTexels_;
    std::vector<std::uint32_t> scratchPixels_;
    std::vector<std::uint32_t> targetPixels_;
    pixman_image_t* background_;
    pixman_image_t* sprite_;
    pixman_image_t* scratch_;
    pixman_image_t* target_;
    std::vector<SpritePlace> places_;
    std::vector<pixman_image_t*> tints_;
};

// The largest difference of a red, green or blue channel between two frames.
int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int difference =
                std::abs(static_cast<int>(Channel(a[i], shift)) - static_cast<int>(Channel(b[i], shift)));
            largest = std::max(largest, difference);
        }
    }
    return largest;
}

void BM_BoardFramePixman(benchmark::State& state) {
    PixmanBoard board;
    for (auto _ : state) {
        board.DrawFrame();
        benchmark::ClobberMemory();
    }
    DeviceBoard ours;
    ours.DrawFrame();
    state.counters["largest_difference"] = LargestDifference(ours.Pixels(), board.Pixels());
    state.SetBytesProcessed(
        static_cast<std::int64_t>(FrameBytes() * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BoardFramePixman)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace host::d3d8::bench
