// What a 1024x768 frame of a menu costs on OpenGL on a private Xvfb, where Mesa
// draws with llvmpipe (its rasteriser threads count: real time is measured):
// drawn whole and swapped, not drawn at all because nothing changed, and the
// two forms of drawing only a changed 64x64 square: under a scissor into a kept
// framebuffer object blitted whole into the back buffer, and under a scissor
// straight into a back buffer that still holds the last frame (what
// GLX_EXT_buffer_age would allow).
//
//   LP_NUM_THREADS=1 build/release/engine/render/kol_render_bench --benchmark_filter=GL
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/Desktop.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/render/testing/QuadVertices.h"
#include "host/win/Desktop.h"
#include "host/win/testing/ChildProcess.h"

namespace {

using kol::RefCounterPtr;
using kol::testing::MakeQuad;
using kol::testing::TexturedVertex;

constexpr kol::VideoMode kMode{1024, 768, 32};
// The square that changes, in OpenGL's rows from the bottom.
constexpr int kChangedX = 480;
constexpr int kChangedY = 352;
constexpr int kChangedSide = 64;

RefCounterPtr<kol::Image> MakePattern(kol::PixelType type, int width, int height) {
    RefCounterPtr<kol::Image> image = kol::MakeRef<kol::Image>(type, width, height);
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    }
    return image;
}

// The window, the renderer and a menu's worth of drawing: a background over
// the whole window, 60 sprites of 64x64 drawn one by one and ten lines of
// thirty glyphs, all blended but the background.
class MenuFrame {
public:
    MenuFrame() {
        window_ = kol::Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Ombrion Bench");
        renderer_ = kol::MakeRef<kol::impl::GLRenderer>(window_);
        kol::testing::KeepOpenGLDriversLoaded();
        kol::GraphicFactory& factory = renderer_->GetGraphicFactory();
        factory.CreatePrimitiveRenderer(4096, sizeof(TexturedVertex), kol::testing::kTexturedVertexFormat,
                                        quads_);
        factory.CreateTexture(0, MakePattern(kol::RGB888, 1024, 768), 1, background_);
        factory.CreateTexture(0, MakePattern(kol::RGBA8888, 64, 64), 1, sprite_);
        factory.CreateTexture(0, MakePattern(kol::RGBA8888, 128, 128), 1, glyphs_);
    }

    ~MenuFrame() {
        quads_.Reset();
        background_.Reset();
        sprite_.Reset();
        glyphs_.Reset();
        renderer_.Reset();
        window_.Reset();
    }

    kol::impl::GLRenderer& GetRenderer() const { return *renderer_; }

    // From BeginFrame to EndFrame; the sprite at the changed square moves by shift.
    void Draw(float shift) {
        renderer_->BeginFrame();
        renderer_->Clear({0, 0, 0, 255});
        kol::PrimitiveState opaque = Plain(background_);
        opaque.blendOperation = kol::kBlendOff;
        DrawQuads({MakeQuad(0, 0, 1024, 768)}, opaque);
        for (int sprite = 0; sprite < 60; ++sprite) {
            const float x = static_cast<float>(sprite % 10) * 96.0f + 16.0f;
            const float y = static_cast<float>(sprite / 10) * 112.0f + 24.0f;
            DrawQuads({MakeQuad(x, y, x + 64, y + 64)}, Plain(sprite_));
        }
        const float changedTop = static_cast<float>(768 - kChangedY - kChangedSide);
        DrawQuads({MakeQuad(kChangedX + shift, changedTop, kChangedX + shift + 32, changedTop + 32)},
                  Plain(sprite_));
        for (int line = 0; line < 10; ++line) {
            std::vector<std::array<TexturedVertex, 4>> glyphs;
            for (int glyph = 0; glyph < 30; ++glyph) {
                const float x = 200.0f + static_cast<float>(glyph) * 12.0f;
                const float y = 100.0f + static_cast<float>(line) * 24.0f;
                glyphs.push_back(MakeQuad(x, y, x + 10, y + 14));
            }
            DrawQuads(glyphs, Plain(glyphs_));
        }
        renderer_->EndFrame();
    }

private:
    static kol::PrimitiveState Plain(const RefCounterPtr<kol::Texture>& texture) {
        kol::PrimitiveState state;
        kol::InitPrimitiveRenderState(1, state);
        state.texture0 = texture;
        return state;
    }

    void DrawQuads(const std::vector<std::array<TexturedVertex, 4>>& quads,
                   const kol::PrimitiveState& state) {
        const int count = static_cast<int>(quads.size()) * 4;
        uint8_t* vertices = quads_->LockVertices(0, count, false);
        std::memcpy(vertices, quads.data(), quads.size() * sizeof(quads[0]));
        quads_->PrepareVertices(vertices, count, state, kol::kColorOrderRGBA);
        quads_->UnlockVertices();
        quads_->DrawPrimitives(0, count, state);
    }

    RefCounterPtr<kol::Window> window_;
    RefCounterPtr<kol::impl::GLRenderer> renderer_;
    RefCounterPtr<kol::PrimitiveRenderer> quads_;
    RefCounterPtr<kol::Texture> background_;
    RefCounterPtr<kol::Texture> sprite_;
    RefCounterPtr<kol::Texture> glyphs_;
};

// A framebuffer object of the window's size that keeps the last frame.
class KeptFramebuffer {
public:
    KeptFramebuffer() {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kMode.width, kMode.height);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~KeptFramebuffer() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
    }

    bool IsComplete() const { return complete_; }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

    // The whole kept frame into the window's back buffer.
    void BlitToWindow() const {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, kMode.width, kMode.height, 0, 0, kMode.width, kMode.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

private:
    GLuint color_ = 0;
    GLuint framebuffer_ = 0;
    bool complete_ = false;
};

// The SDL driver on a private Xvfb of the window's size, with the menu's frame.
class GLBench {
public:
    explicit GLBench(benchmark::State& state) {
        if (!server_.Start("1024x768")) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        host::win::StartDriver(host::win::MakeSdlDriver());
        frame_ = std::make_unique<MenuFrame>();
    }

    ~GLBench() {
        frame_.reset();
        kol::ResetFrameworkSingletons();
        if (host::win::IsDriverStarted()) {
            host::win::StopDriver();
        }
    }

    MenuFrame* GetFrame() const { return frame_.get(); }

private:
    host::win::testing::PrivateXServer server_;
    std::unique_ptr<MenuFrame> frame_;
};

void BM_GLFrameDrawnWholeAndSwapped(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    frame->GetRenderer().SetRedrawChangesOnly(false);
    for (auto _ : state) {
        frame->Draw(0.0f);
        frame->GetRenderer().Present();
    }
}
BENCHMARK(BM_GLFrameDrawnWholeAndSwapped)->Unit(benchmark::kMillisecond)->UseRealTime();

// Recorded, compared with the last frame and neither drawn nor swapped.
void BM_GLFrameUnchanged(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        frame->Draw(0.0f);
        frame->GetRenderer().Present();
    }
    const int64_t swaps = frame->GetRenderer().GetWorkCounts().swaps;
    for (auto _ : state) {
        frame->Draw(0.0f);
        frame->GetRenderer().Present();
    }
    if (frame->GetRenderer().GetWorkCounts().swaps != swaps) {
        state.SkipWithError("an unchanged frame was swapped");
    }
}
BENCHMARK(BM_GLFrameUnchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Recorded, found changed, drawn whole and swapped: what skipping unchanged frames adds to a changed one.
void BM_GLFrameChangedThroughTheRecorder(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 8.0f : 0.0f;
        frame->Draw(shift);
        frame->GetRenderer().Present();
    }
}
BENCHMARK(BM_GLFrameChangedThroughTheRecorder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The swap alone: the back buffer to the window.
void BM_GLSwapOnly(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    frame->GetRenderer().SetRedrawChangesOnly(false);
    const host::win::WindowHandle window = frame->GetRenderer().GetWindowHandle();
    for (auto _ : state) {
        glFinish();
        host::gl::SwapBuffers(window);
    }
}
BENCHMARK(BM_GLSwapOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Drawn every frame with the given target and scissor set around the renderer's own draws; the
// renderer keeps its view, so the state set here holds for the frame.
template <typename Around>
void RunScissoredFrames(benchmark::State& state, MenuFrame& frame, Around around) {
    frame.GetRenderer().SetRedrawChangesOnly(false);
    frame.Draw(0.0f);
    frame.GetRenderer().Present();
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift == 0.0f ? 8.0f : 0.0f;
        around([&] { frame.Draw(shift); });
        frame.GetRenderer().Present();
    }
}

void BM_GLFrameScissoredIntoAKeptFramebufferAndBlitted(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    const KeptFramebuffer kept;
    if (!kept.IsComplete()) {
        state.SkipWithError("the framebuffer object is not complete");
        return;
    }
    RunScissoredFrames(state, *frame, [&](const auto& draw) {
        kept.Bind();
        glEnable(GL_SCISSOR_TEST);
        glScissor(kChangedX, kChangedY, kChangedSide, kChangedSide);
        draw();
        glDisable(GL_SCISSOR_TEST);
        kept.BlitToWindow();
    });
}
BENCHMARK(BM_GLFrameScissoredIntoAKeptFramebufferAndBlitted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GLFrameScissoredIntoTheBackBuffer(benchmark::State& state) {
    GLBench bench(state);
    MenuFrame* frame = bench.GetFrame();
    if (frame == nullptr) {
        return;
    }
    RunScissoredFrames(state, *frame, [&](const auto& draw) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(kChangedX, kChangedY, kChangedSide, kChangedSide);
        draw();
        glDisable(GL_SCISSOR_TEST);
    });
}
BENCHMARK(BM_GLFrameScissoredIntoTheBackBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
