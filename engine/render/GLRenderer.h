#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/GLContextSet.h"
#include "engine/render/GLDrawer.h"
#include "engine/render/GLExtensionSet.h"
#include "engine/render/GLFrameRecorder.h"
#include "engine/render/GLGraphicFactory.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLTextureReleaseQueue.h"
#include "engine/render/GLTextureTarget.h"
#include "engine/render/GLViewport.h"
#include "engine/render/Renderer.h"

namespace kol::impl {

// What a renderer asked of OpenGL since it was made.
struct GLWorkCounts {
    int64_t draws = 0;  // glDrawElements
    int64_t clears = 0;
    int64_t swaps = 0;
};

// The OpenGL back end: fixed-function OpenGL on the game window through host/gl,
// extension entry points through GLEW. It chooses how textures are stored from
// the driver's extensions and keeps an extra context, sharing the main one's
// textures, that a loader thread borrows to make textures. Textures are deleted
// on the thread that made the renderer.
//
// What a frame draws into the window is recorded (GLFrameRecorder) and drawn at
// the frame's end only when it differs from what the window shows, or after an
// expose, a resize or a new context; an unchanged frame is neither drawn nor
// swapped. Draws into texture targets are drawn at once. A texture that changes
// or goes while recorded draws sample it has those draws drawn first.
class GLRenderer : public Renderer {
public:
    // Throws kol::Exception (logged) when the window takes no OpenGL context or
    // GLEW cannot start; the window's cooperative mode is then as it was.
    explicit GLRenderer(const RefCounterPtr<Window>& window);
    ~GLRenderer() override;

    void OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) override;
    // A full-screen change makes the context again; textures survive.
    void OnWindowResized(Window* window, uint8_t changes) override;
    void OnWindowModeChanged(Window* window, const WindowModeRecord& mode) override;
    // The system lost the window's picture: the next frames are drawn whole.
    void OnPaint(Window* window) override;

    std::string GetName() const override { return "OpenGL"; }
    void SetVerticalSync(bool on) override;
    GraphicFactory& GetGraphicFactory() override { return factory_; }
    const RefCounterPtr<RenderTarget>& GetRenderTarget() const override { return currentTarget_; }
    // A texture target whose texture recorded draws sample has those draws drawn first.
    RefCounterPtr<RenderTarget> SetRenderTarget(const RefCounterPtr<RenderTarget>& target) override;
    // Deletes the textures let go of on other threads, places the viewport
    // again when the window's drawable has changed its size, clears the stripes
    // a letterboxed viewport leaves, then fires OnBeginFrame.
    bool BeginFrame() override;
    // Fires OnEndFrame, then draws the window's frame when it must be drawn.
    void EndFrame() override;
    uintptr_t AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) override;
    void ReleaseThreadContext(uintptr_t handle) override;
    void Clear(const Color& color) override;
    // For the window: swaps the buffers when the frame was drawn.
    void Present() override;
    FloatPoint SetOrigin(float x, float y) override;
    std::string GetDescription() const override;
    // The driver's GL_RENDERER.
    std::string GetDriverName() const;
    void SetRedrawChangesOnly(bool on) override;
    int GetAvailableTextureMemoryMB() const override { return 0; }

    // The record for textures with kTextureCompress or a compressed pixel type, or for all others.
    const GLTextureTarget& GetTextureTarget(bool compressed) const {
        return compressed ? compressedTarget_ : plainTarget_;
    }
    const GLExtensionSet& GetExtensions() const { return extensions_; }
    // The device takes DXT data as it is.
    bool HasS3tc() const;
    // The number of texture units, at least 2; asked once.
    int GetTextureUnits();
    host::win::WindowHandle GetWindowHandle() const { return contexts_.GetWindow(); }
    // Deletes the OpenGL textures of a texture that goes: at once on the
    // renderer's thread, at the next frame or the renderer's end from any other.
    void ReleaseTextureNames(const std::vector<GLuint>& names) { releasedTextures_.Release(names); }

    // Draws the quads into the current target, or records them for the window's frame.
    void SubmitDraw(const GLDraw& draw, const uint8_t* vertices);
    // A version of texture content that no texture has had; any thread.
    uint64_t TakeContentVersion() { return ++contentVersions_; }
    // Called before the texture's content changes: recorded draws that sample it
    // are drawn first. Only on the renderer's thread; elsewhere nothing.
    void PrepareTextureChange(const GLTexture& texture);
    const GLWorkCounts& GetWorkCounts() const { return workCounts_; }

private:
    void StartDevice(const Window& window);
    void SetDefaultState();
    GLCompressionTestResults RunCompressionTests() const;
    IntSize GetCurrentTargetSize() const;
    bool HasWindowDrawableResized() const;
    bool IsCurrentTargetFlipped() const;
    bool IsRecording() const;
    // Computes the current target's view; OpenGL takes it with the next work done in it.
    void PlaceView();
    void ApplyView(const GLView& view);
    void IssueClear(const Color& color, bool wholeDrawable);
    void Execute(const GLFrameCommand& command, const uint8_t* vertices);
    void ExecuteClear(const GLClearCommand& clear);
    void DrawPendingWindowWork();
    // Recorded draws that sample the textures are drawn before the textures go.
    void BeforeTexturesDeleted(const std::vector<GLuint>& names);
    void PresentWindow();
    void SwapWindowBuffers();
    void WaitAsASwapWould();

    GLGraphicFactory factory_;
    GLContextSet contexts_;
    GLTextureReleaseQueue releasedTextures_{
        [this](const std::vector<GLuint>& names) { BeforeTexturesDeleted(names); }};
    GLExtensionSet extensions_;
    int textureUnits_ = -1;
    GLTextureTarget compressedTarget_;
    GLTextureTarget plainTarget_;
    RefCounterPtr<GLWindowRenderTarget> windowTarget_;
    RefCounterPtr<RenderTarget> currentTarget_;
    bool letterboxed_ = false;
    // The current target's view, and the one OpenGL holds (none in a new context).
    GLView view_;
    std::optional<GLView> appliedView_;
    // The size of the window's drawable that the last view of the window target was placed in.
    IntSize viewportDrawableSize_;
    GLDrawer drawer_{*this};
    GLFrameRecorder recorder_;
    bool redrawChangesOnly_ = true;
    // With vertical sync a swap waits for the display; a skipped frame waits as long, from the last
    // present, so that a loop that counts on the swap's wait does not spin.
    bool verticalSync_ = false;
    double lastPresentTime_ = 0.0;
    std::atomic<uint64_t> contentVersions_ = 0;
    GLWorkCounts workCounts_;
};

}  // namespace kol::impl
