// Frames that change little, through the device that redraws only what changed: a frame of
// 2,000 sprites that is the same as the last one, one in which one 64x64 sprite moved, and
// one in which two sprites in opposite corners glint (change their colour).
// Each iteration records the frame's draws and presents it (no window: the present's copy to
// the screen is the window driver's). Run pinned as FrameBench.cpp says.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/d3d8/Device.h"
#include "host/d3d8/bench/BoardScene.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8::bench {
namespace {

using testing::kSpriteFormat;
using Vertex = testing::SpriteVertex;

constexpr int kQuads = 2000;
constexpr int kQuadsPerDraw = 100;
constexpr int kMovedQuad = 1234;
constexpr D3DCOLOR kGlintColor = 0xFFFFFFF0;

// How the frame differs from the first.
enum class Look { First, SpriteMoved, CornersGlinting };
constexpr int kLooks = 3;

// The sprite whose top left corner lies farthest from the first sprite's, in the opposite corner.
int FindFarthestSprite() {
    int farthest = 0;
    for (int i = 1; i < kQuads; ++i) {
        const SpritePlace place = PlaceSprite(i);
        const SpritePlace best = PlaceSprite(farthest);
        if (place.left + place.top > best.left + best.top) {
            farthest = i;
        }
    }
    return farthest;
}

void AddQuad(std::vector<Vertex>& vertices, float left, float top, float width, float height,
             D3DCOLOR color) {
    left -= 0.5f;
    top -= 0.5f;
    vertices.insert(vertices.end(), {{left, top, 0, color, 0, 0},
                                     {left + width, top, 0, color, 1, 0},
                                     {left, top + height, 0, color, 0, 1},
                                     {left + width, top + height, 0, color, 1, 1}});
}

// A background over the whole back buffer, then 2,000 blended sprites in draws of 100,
// whose textures alternate, as the engine's batches draw them. Each look of the frame has a
// vertex buffer of its own.
class SpriteFrame {
public:
    SpriteFrame() {
        background_ = fixture_.MakeTexture(kWidth, kHeight, MakeTexels(kWidth, kHeight, false));
        sprites_[0] =
            fixture_.MakeTexture(kSpriteSide, kSpriteSide, MakeTexels(kSpriteSide, kSpriteSide, true));
        sprites_[1] =
            fixture_.MakeTexture(kSpriteSide, kSpriteSide, MakeTexels(kSpriteSide, kSpriteSide, true));
        for (int look = 0; look < kLooks; ++look) {
            vertexBuffers_[look] = MakeVertices(static_cast<Look>(look));
        }
        std::vector<std::uint16_t> indices;
        for (std::uint16_t quad = 0; quad < kQuadsPerDraw; ++quad) {
            const auto first = static_cast<std::uint16_t>(quad * 4);
            indices.insert(indices.end(),
                           {first, std::uint16_t(first + 1), std::uint16_t(first + 2),
                            std::uint16_t(first + 1), std::uint16_t(first + 3), std::uint16_t(first + 2)});
        }
        device_.CreateIndexBuffer(static_cast<UINT>(indices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                  D3DPOOL_MANAGED, &indexBuffer_);
        BYTE* bytes = nullptr;
        indexBuffer_->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, indices.data(), indices.size() * 2);
        indexBuffer_->Unlock();
        fixture_.UseTexture(background_, true);
        fixture_.UseTextureFactor(kTextureFactor);
    }

    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;

    ~SpriteFrame() {
        device_.SetStreamSource(0, nullptr, 0);
        device_.SetIndices(nullptr, 0);
        indexBuffer_->Release();
        for (IDirect3DVertexBuffer8* vertices : vertexBuffers_) {
            vertices->Release();
        }
    }

    // The frame of the look, presented.
    void DrawFrame(Look look = Look::First) {
        device_.SetStreamSource(0, vertexBuffers_[static_cast<int>(look)], sizeof(Vertex));
        device_.BeginScene();
        device_.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device_.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device_.SetTexture(0, background_);
        device_.SetIndices(indexBuffer_, 0);
        device_.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
        device_.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device_.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        for (int draw = 0; draw < kQuads / kQuadsPerDraw; ++draw) {
            device_.SetTexture(0, sprites_[draw % 2]);
            device_.SetIndices(indexBuffer_, static_cast<UINT>(4 + draw * kQuadsPerDraw * 4));
            device_.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kQuadsPerDraw * 4, 0, kQuadsPerDraw * 2);
        }
        device_.EndScene();
        device_.Present(nullptr, nullptr, host::win::kNoWindow, nullptr);
    }

    std::size_t GetKeptFrameBytes() const { return device_.GetKeptFrameBytes(); }
    std::int64_t GetRedrawnPixels() const { return device_.GetRedrawnPixels(); }

private:
    IDirect3DVertexBuffer8* MakeVertices(Look look) {
        const int farthest = FindFarthestSprite();
        std::vector<Vertex> vertices;
        AddQuad(vertices, 0, 0, kWidth, kHeight, 0xFFFFFFFF);
        for (int i = 0; i < kQuads; ++i) {
            const SpritePlace place = PlaceSprite(i);
            const int shift = i == kMovedQuad && look == Look::SpriteMoved ? 3 * kSpriteSide : 0;
            const bool glints = (i == 0 || i == farthest) && look == Look::CornersGlinting;
            AddQuad(vertices, static_cast<float>(place.left + shift), static_cast<float>(place.top),
                    kSpriteSide, kSpriteSide, glints ? kGlintColor : place.color);
        }
        IDirect3DVertexBuffer8* buffer = nullptr;
        device_.CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY,
                                   kSpriteFormat, D3DPOOL_MANAGED, &buffer);
        BYTE* bytes = nullptr;
        buffer->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(Vertex));
        buffer->Unlock();
        return buffer;
    }

    testing::DeviceFixture fixture_{kWidth, kHeight};
    IDirect3DDevice8& device_ = fixture_.Device();
    IDirect3DTexture8* background_ = nullptr;
    IDirect3DTexture8* sprites_[2] = {};
    IDirect3DVertexBuffer8* vertexBuffers_[kLooks] = {};
    IDirect3DIndexBuffer8* indexBuffer_ = nullptr;
};

void BM_UnchangedFrame(benchmark::State& state) {
    SpriteFrame frame;
    frame.DrawFrame();
    for (auto _ : state) {
        frame.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = kQuads;
    state.counters["keptKiB"] = static_cast<double>(frame.GetKeptFrameBytes()) / 1024;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_OneSpriteMovedFrame(benchmark::State& state) {
    SpriteFrame frame;
    frame.DrawFrame();
    bool second = false;
    for (auto _ : state) {
        second = !second;
        frame.DrawFrame(second ? Look::SpriteMoved : Look::First);
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_OneSpriteMovedFrame)->Unit(benchmark::kMicrosecond);

// The pixels redrawn (and sent to a window) a frame: about the two sprites' area, 2 x 64 x 64.
void BM_TwoCornersGlintFrame(benchmark::State& state) {
    SpriteFrame frame;
    frame.DrawFrame();
    bool glinting = false;
    std::int64_t redrawn = 0;
    for (auto _ : state) {
        glinting = !glinting;
        frame.DrawFrame(glinting ? Look::CornersGlinting : Look::First);
        redrawn += frame.GetRedrawnPixels();
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = kQuads;
    state.counters["redrawnPixels"] = static_cast<double>(redrawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwoCornersGlintFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace host::d3d8::bench
