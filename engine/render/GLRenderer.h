#pragma once

#include <string>

#include "engine/render/GLContextSet.h"
#include "engine/render/GLExtensionSet.h"
#include "engine/render/GLGraphicFactory.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLTextureReleaseQueue.h"
#include "engine/render/GLTextureTarget.h"
#include "engine/render/GLViewport.h"
#include "engine/render/Renderer.h"

namespace kol::impl {

// The OpenGL back end: fixed-function OpenGL on the game window through host/gl,
// extension entry points through GLEW. It chooses how textures are stored from
// the driver's extensions and keeps an extra context, sharing the main one's
// textures, that a loader thread borrows to make textures. Textures are deleted
// on the thread that made the renderer.
class GLRenderer : public Renderer {
public:
    // Throws kol::Exception (logged) when the window takes no OpenGL context or
    // GLEW cannot start; the window's cooperative mode is then as it was.
    explicit GLRenderer(const RefCounterPtr<Window>& window);
    ~GLRenderer() override;

    void OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) override;
    // A full-screen change makes the context again; textures survive.
    void OnWindowResized(Window* window, uint8_t changes) override;

    std::string GetName() const override { return "OpenGL"; }
    void SetVerticalSync(bool on) override;
    GraphicFactory& GetGraphicFactory() override { return factory_; }
    const RefCounterPtr<RenderTarget>& GetRenderTarget() const override { return currentTarget_; }
    RefCounterPtr<RenderTarget> SetRenderTarget(const RefCounterPtr<RenderTarget>& target) override;
    // Deletes the textures let go of on other threads, places the viewport
    // again when the window's drawable has changed its size, clears the stripes
    // a letterboxed viewport leaves, then fires OnBeginFrame.
    bool BeginFrame() override;
    void EndFrame() override;
    uintptr_t AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) override;
    void ReleaseThreadContext(uintptr_t handle) override;
    void Clear(const Color& color) override;
    void Present() override;
    FloatPoint SetOrigin(float x, float y) override;
    std::string GetDescription() const override;
    // The driver's GL_RENDERER.
    std::string GetDriverName() const;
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

    // Set the viewport and the projection matrix for the current target; the
    // projection matrix follows the viewport's size, so it comes second.
    void UpdateViewport();
    void UpdateProjectionMatrix();

private:
    void StartDevice(const Window& window);
    void SetDefaultState();
    GLCompressionTestResults RunCompressionTests() const;
    IntSize GetCurrentTargetSize() const;
    bool HasWindowDrawableResized() const;
    bool IsCurrentTargetFlipped() const;

    GLGraphicFactory factory_;
    GLContextSet contexts_;
    GLTextureReleaseQueue releasedTextures_;
    GLExtensionSet extensions_;
    int textureUnits_ = -1;
    GLTextureTarget compressedTarget_;
    GLTextureTarget plainTarget_;
    RefCounterPtr<GLWindowRenderTarget> windowTarget_;
    RefCounterPtr<RenderTarget> currentTarget_;
    bool letterboxed_ = false;
    // The last viewport placed, for the current target.
    GLViewport viewport_;
    // The size of the window's drawable that the last viewport of the window target was placed in.
    IntSize viewportDrawableSize_;
};

}  // namespace kol::impl
