/*
 * Implements the recording back end's factory and renderer. The factory turns each request into a
 * RecordingPrimitiveRenderer or RecordingTexture tied to this renderer, so draws and uploads land
 * in the renderer's lists and use its RecordingDevice limits. The renderer keeps a window target
 * and a current target, fires the frame events, counts presents and logs projection changes before
 * passing them on to the base class.
 */
#include "engine/render/testing/RecordingRenderer.h"

#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingTexture.h"

namespace kol::testing {
namespace {

// The size is read from the window's video mode on each call, so it follows mode changes.
class RecordingWindowTarget : public RenderTarget {
public:
    explicit RecordingWindowTarget(const Window& window) : window_(window) {}
    IntSize GetSize() const override {
        const VideoMode mode = window_.GetVideoMode();
        return {mode.width, mode.height};
    }

private:
    const Window& window_;
};

// A render target over a texture: its size is that of the texture's first piece, it always reports
// content and its pixel centre offset is zero.
class RecordingTextureTarget : public TextureRenderTarget {
public:
    explicit RecordingTextureTarget(const RefCounterPtr<Texture>& texture) : texture_(texture) {}
    IntSize GetSize() const override { return texture_->GetPieceSize(0); }
    bool HasContent() const override { return true; }
    PixelType GetPixelType() const override {
        // Stays RGBA8888 unless the texture's GetPixelType writes another type.
        PixelType type = RGBA8888;
        texture_->GetPixelType(type);
        return type;
    }
    Texture& GetTexture() const override { return *texture_; }
    float GetPixelCenterOffset() const override { return 0.0f; }

private:
    RefCounterPtr<Texture> texture_;
};

}  // namespace

void RecordingGraphicFactory::CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                                      RefCounterPtr<PrimitiveRenderer>& out) {
    // Passing renderer_ ties the primitive renderer to this renderer's draws list and device
    // colour order.
    out = MakeRef<RecordingPrimitiveRenderer>(renderer_, capacity, vertexSize, formatFlags);
}

int RecordingGraphicFactory::GetMaxTextureSize() const {
    return renderer_.GetDevice().maxTextureSize;
}

IntSize RecordingGraphicFactory::GetWindowSize() const {
    return GetVideoModeSize(renderer_.GetWindow());
}

void RecordingGraphicFactory::CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image,
                                                    const IntRect& rect, RefCounterPtr<Texture>& out) {
    out = MakeRef<RecordingTexture>(renderer_, flags, image, rect);
}

void RecordingGraphicFactory::CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                                            RefCounterPtr<Texture>& out) {
    out = MakeRef<RecordingTexture>(renderer_, flags, image, frameCount);
}

void RecordingGraphicFactory::CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                                                 RefCounterPtr<Texture>& out) {
    out = MakeRef<RecordingTexture>(renderer_, flags, size, pixelType);
}

void RecordingGraphicFactory::CreateRenderTarget(bool readable, const IntSize& size,
                                                 RefCounterPtr<RenderTarget>& out) {
    RefCounterPtr<Texture> texture;
    // A readable target becomes a texture with kTextureReadable; targets are always RGBA8888.
    CreateEmptyTexture(readable ? kTextureReadable : 0, size, RGBA8888, texture);
    out = MakeRef<RecordingTextureTarget>(texture);
}

RecordingRenderer::RecordingRenderer(const RefCounterPtr<Window>& window, const RecordingDevice& device)
    : Renderer(window), device_(device), factory_(*this) {
    windowTarget_ = MakeRef<RecordingWindowTarget>(*window);
    // Rendering starts on the window target.
    target_ = windowTarget_;
}

RefCounterPtr<RenderTarget> RecordingRenderer::SetRenderTarget(const RefCounterPtr<RenderTarget>& target) {
    RefCounterPtr<RenderTarget> previous = target_;
    // A null target means the window target; the previous target is returned so the caller can
    // restore it.
    target_ = target ? target : windowTarget_;
    return previous;
}

bool RecordingRenderer::BeginFrame() {
    // Recording never fails to begin a frame.
    Fire(&RendererEventSink::OnBeginFrame, this);
    return true;
}

void RecordingRenderer::EndFrame() {
    Fire(&RendererEventSink::OnEndFrame, this);
}

void RecordingRenderer::Present() {
    ++presents;
    // CompletePresent is skipped while a texture target is current.
    if (target_ == windowTarget_) {
        CompletePresent();
    }
}

void RecordingRenderer::OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) {
    projectionChanges.push_back(static_cast<int>(change));
    // The change code is recorded first, then the base class handles the change as usual.
    Renderer::OnWorldProjectionChanged(projection, change);
}

}  // namespace kol::testing
