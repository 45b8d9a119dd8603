#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/ThreadSyncEvent.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/platform/WorldProjection.h"
#include "engine/render/FrameTimeSampler.h"
#include "engine/render/NamedObjectRegistry.h"
#include "engine/render/PerformanceProfiler.h"
#include "engine/render/RendererClock.h"
#include "engine/render/RendererEventSink.h"

namespace kol {

class GraphicFactory;
class PixelShader;
class RenderTarget;
class Texture;

// The three values a graphic keeps when it draws: the frame, the screen layer
// and its place among the draws of that layer.
struct DrawStamp {
    int frame = -1;
    int layer = 0;
    int sequence = 0;

    friend bool operator==(const DrawStamp&, const DrawStamp&) = default;
};

// The drawing device of one game window. This base holds what every back end
// shares: the window, the world projections, the draw stamps, the renderer
// clocks and the frame-time sampler, the profiler, the named per-renderer
// objects and the texture-memory account. A frame is BeginFrame (false: do not
// draw), drawing, EndFrame, Present; a back end's Present calls CompletePresent
// when it shows the window target.
class Renderer : public RefCounter,
                 public EventSourceT<RendererEventSink>,
                 public WorldProjectionEventSink,
                 public WindowEventSink {
public:
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Tells the sinks; back ends then recompute their projection and viewport.
    void OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) override;
    // The default projection's world becomes the window's video-mode rectangle.
    void OnWindowResized(Window* window, uint8_t changes) override;

    // "OpenGL" or "Direct3D8".
    virtual std::string GetName() const = 0;
    virtual void SetVerticalSync(bool on) = 0;
    virtual GraphicFactory& GetGraphicFactory() = 0;
    virtual const RefCounterPtr<RenderTarget>& GetRenderTarget() const = 0;
    // Null means the window target; returns the previous target.
    virtual RefCounterPtr<RenderTarget> SetRenderTarget(const RefCounterPtr<RenderTarget>& target) = 0;
    // True when the frame may be drawn; fires OnBeginFrame then.
    virtual bool BeginFrame() = 0;
    // Fires OnEndFrame, then ends the device's frame.
    virtual void EndFrame() = 0;
    // Makes rendering usable on the calling thread; a non-zero handle on
    // success. The base answers the renderer itself and leaves the event alone.
    virtual uintptr_t AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event);
    virtual void ReleaseThreadContext(uintptr_t /*handle*/) {}
    virtual void Clear(const Color& color) = 0;
    virtual void ClearColor(const Color& color) { Clear(color); }
    virtual void Present() = 0;
    // Fires OnStateChanging and stores the global alpha (1 at start) that
    // multiplies everything drawn; returns the previous one.
    virtual float SetAlpha(float alpha);
    // Fires OnStateChanging and stores the origin (0, 0 at start), which shifts
    // the picture by minus origin times the viewport's size; returns the
    // previous one. Back ends recompute their viewport.
    virtual FloatPoint SetOrigin(float x, float y);
    // Makes the shader current (null: none) and compiles it when needed; true
    // when a compiled shader, or none, is in use. A back end without pixel
    // shaders can only turn them off.
    virtual bool CompilePixelShader(PixelShader* shader) { return shader == nullptr; }
    // Several lines describing the device.
    virtual std::string GetDescription() const = 0;
    virtual void ResetDeviceIfNeeded() {}
    // On (the default), a frame that draws what the last presented one drew is
    // neither drawn nor presented again, and a back end that can redraws only
    // the parts that changed; off, every frame is drawn and presented whole.
    // The pictures are the same either way.
    virtual void SetRedrawChangesOnly(bool /*on*/) {}
    virtual int GetAvailableTextureMemoryMB() const = 0;

    float GetAlpha() const { return alpha_; }
    FloatPoint GetOrigin() const { return origin_; }
    Window& GetWindow() const { return *window_; }
    PerformanceProfiler& GetProfiler() { return profiler_; }

    // Makes a projection current (null: the default one) and returns the
    // previous one. Setting the current projection again changes nothing.
    RefCounterPtr<WorldProjection> SetWorldProjection(const RefCounterPtr<WorldProjection>& projection);
    const RefCounterPtr<WorldProjection>& GetWorldProjection() const { return projection_; }
    const RefCounterPtr<WorldProjection>& GetDefaultProjection() const { return defaultProjection_; }

    // -1 until the first present.
    int GetFrameNumber() const { return frameNumber_; }
    // A screen that renders starts a new layer.
    void AdvanceLayer();
    // The layer of the screen that rendered last in this frame; 0 before any.
    int GetLayer() const { return layerCounter_; }
    // A graphic that draws takes the next stamp. Inline: every sprite takes one.
    DrawStamp TakeDrawStamp() {
        ++drawCounter_;
        return {frameNumber_, layerCounter_, drawCounter_};
    }

    // A new clock, advanced at every present from now on.
    RefCounterPtr<RendererClock> CreateClock();
    // Advances every clock by the seconds, as a present does by the frame time.
    void AdvanceClocks(float seconds);
    // The clock no longer advances with this renderer.
    void EraseClock(const RendererClock* clock);
    const RefCounterPtr<RendererClock>& GetDefaultClock() const { return defaultClock_; }
    // Every clock that advances with this renderer, the default one first.
    const std::vector<RefCounterPtr<RendererClock>>& GetClocks() const { return clocks_; }

    // The objects that this renderer's users share by name.
    const RefCounterPtr<NamedObjectRegistry>& GetNamedObjects() const { return namedObjects_; }

    // The texture-memory account; both may be called from any thread. A texture
    // enters once and leaves once: the account never goes negative.
    void RegisterTexture(const Texture& texture);
    void UnregisterTexture(const Texture& texture);
    int64_t GetTextureMemory() const;
    int64_t GetPeakTextureMemory() const;

protected:
    explicit Renderer(const RefCounterPtr<Window>& window);

    // The common tail of Present for the window target: fires OnPresent,
    // samples the frame time, advances the clocks and counts the frame.
    void CompletePresent();

private:
    struct RegisteredTexture {
        std::string name;
        int64_t bytes = 0;
    };

    void WriteTextureReport();

    mutable std::mutex textureLock_;
    RefCounterPtr<Window> window_;
    RefCounterPtr<WorldProjection> defaultProjection_;
    RefCounterPtr<WorldProjection> projection_;
    EventSubscription windowSubscription_;
    EventSubscription projectionSubscription_;
    int frameNumber_ = -1;
    int layerCounter_ = 0;
    int drawCounter_ = 0;
    std::unique_ptr<FrameTimeSampler> sampler_;
    RefCounterPtr<RendererClock> defaultClock_;
    std::vector<RefCounterPtr<RendererClock>> clocks_;
    PerformanceProfiler profiler_;
    float alpha_ = 1.0f;
    FloatPoint origin_;
    std::map<const Texture*, RegisteredTexture> textures_;
    int64_t textureMemory_ = 0;
    int64_t peakTextureMemory_ = 0;
    RefCounterPtr<NamedObjectRegistry> namedObjects_ = MakeRef<NamedObjectRegistry>();
};

}  // namespace kol
