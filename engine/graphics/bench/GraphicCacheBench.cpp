#include <benchmark/benchmark.h>

#include <vector>

#include "engine/graphics/GraphicCache.h"
#include "engine/graphics/ImageTilesLoader.h"
#include "engine/graphics/TiledSprite.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

const kol::ResourceLocator kPicture("gfx/slide");

// The tiles of a decoded picture through the graphic cache, as the cache's
// own tiles loader makes them once it holds the image.
class PictureTilesLoader : public kol::ImageTilesLoader {
public:
    PictureTilesLoader(const kol::RefCounterPtr<kol::GraphicCache>& cache, int width, int height)
        : cache_(cache), image_(kol::MakeRef<kol::Image>(kol::RGBA8888, width, height)) {}

    int GetImageWidth() const override { return image_->GetWidth(); }
    int GetImageHeight() const override { return image_->GetHeight(); }
    void CreateTileSprite(const kol::IntRect& rect, int flags,
                          kol::RefCounterPtr<kol::Sprite>& out) override {
        const kol::CachedTexture tile = cache_->FindOrCreateTextureRect(flags, kPicture, rect, &image_);
        out = kol::MakeRef<kol::Sprite>(cache_->GetRenderer(), tile.texture);
    }
    void GetImage(kol::RefCounterPtr<kol::Image>& out) const override { out = image_; }

private:
    kol::RefCounterPtr<kol::GraphicCache> cache_;
    kol::RefCounterPtr<kol::Image> image_;
};

// Storing textures that graphics keep, one after another into a fresh cache:
// the tiles of large pictures. Looking for unused entries at every store
// would make the whole cost the square of the count.
void BM_StoreHeldTextures(benchmark::State& state) {
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    const kol::RefCounterPtr<kol::Image> pixel = kol::MakeRef<kol::Image>(kol::RGBA8888, 1, 1);
    const int count = static_cast<int>(state.range(0));
    std::vector<kol::RefCounterPtr<kol::Texture>> textures(static_cast<size_t>(count));
    for (kol::RefCounterPtr<kol::Texture>& texture : textures) {
        renderer->GetGraphicFactory().CreateTexture(0, pixel, 1, texture);
    }
    for (auto _ : state) {
        const kol::RefCounterPtr<kol::GraphicCache> cache = kol::MakeRef<kol::GraphicCache>(renderer);
        for (int i = 0; i < count; ++i) {
            cache->StoreTextureRect(kPicture, {i, 0, i + 1, 1}, 0,
                                    {textures[static_cast<size_t>(i)], nullptr});
        }
        benchmark::DoNotOptimize(cache->GetTextureCount());
    }
}
BENCHMARK(BM_StoreHeldTextures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 474 x 296 slide whose layout asks for tiles of 4 pixels, laid out into a
// fresh cache: what a screen pays to show it.
void BM_LayOutASlideOfTinyTiles(benchmark::State& state) {
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    size_t tiles = 0;
    for (auto _ : state) {
        const kol::RefCounterPtr<kol::GraphicCache> cache = kol::MakeRef<kol::GraphicCache>(renderer);
        PictureTilesLoader loader(cache, 474, 296);
        const kol::RefCounterPtr<kol::TiledSprite> slide =
            kol::MakeRef<kol::TiledSprite>(loader, renderer, 0, 4, 4, false);
        tiles = slide->GetTiles().size();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_LayOutASlideOfTinyTiles)->Unit(benchmark::kMillisecond);

}  // namespace
