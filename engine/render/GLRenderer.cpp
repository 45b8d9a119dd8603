#include "engine/render/GLRenderer.h"

#include <GL/glew.h>

#include <array>
#include <cstring>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLViewport.h"

namespace kol::impl {
namespace {

// Loads the OpenGL entry points and the GLX ones for the current context. Old
// drivers name the multitexture calls only with their ARB suffix.
void StartExtensionLoader() {
    const GLenum result = DoesGLExtensionLoaderFail() ? GLenum{GLEW_ERROR_NO_GL_VERSION} : glewInit();
    if (result != GLEW_OK) {
        ThrowException(std::string("Failed to start the OpenGL extension loader: ") +
                       reinterpret_cast<const char*>(glewGetErrorString(result)) + ".");
    }
    if (__glewActiveTexture == nullptr) {
        __glewActiveTexture = __glewActiveTextureARB;
    }
    if (__glewClientActiveTexture == nullptr) {
        __glewClientActiveTexture = __glewClientActiveTextureARB;
    }
    glHint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
}

std::string GetGLString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Whether the driver stores a GL_TEXTURE_2D texture that asks for GL_COMPRESSED_RGBA compressed. The
// image is a fixed pattern: what it holds does not matter, only that it is the same on every run.
bool RunCompressionTest(const GLExtensionSet& extensions, bool powerOfTwo) {
    if (!HasGLTextureCompression(extensions)) {
        return false;
    }
    if (!powerOfTwo && GetGLString(GL_RENDERER).find("Unknown") != std::string::npos) {
        return false;
    }
    const bool wasEnabled = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    if (!wasEnabled) {
        glEnable(GL_TEXTURE_2D);
    }
    const int width = 32;
    const int height = powerOfTwo ? 32 : 20;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 37 + (i >> 7) * 11);
    }
    ClearGLErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    GLint compressed = 0;
    if (glGetError() == GL_NO_ERROR) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    }
    glDeleteTextures(1, &texture);
    if (!wasEnabled) {
        glDisable(GL_TEXTURE_2D);
    }
    return compressed != 0;
}

const char* YesNo(bool value) {
    return value ? "Yes" : "No";
}

}  // namespace

GLRenderer::GLRenderer(const RefCounterPtr<Window>& window) : Renderer(window), factory_(*this) {
    window->SetCooperativeMode(true);
    try {
        StartDevice(*window);
    } catch (...) {
        // The renderer that replaces this one finds the window as it was.
        window->SetCooperativeMode(false);
        throw;
    }
}

void GLRenderer::StartDevice(const Window& window) {
    windowTarget_ = MakeRef<GLWindowRenderTarget>(*this);
    contexts_.Create(window.GetHandle(), window.GetVideoMode().colorBits);
    StartExtensionLoader();
    extensions_ = GLExtensionSet(GetGLString(GL_EXTENSIONS));
    for (const std::string& hidden : GetHiddenGLExtensions()) {
        extensions_.Remove(hidden);
    }
    const GLCompressionTestResults tests = RunCompressionTests();
    compressedTarget_ = ChooseGLTextureTarget(true, extensions_, tests);
    plainTarget_ = ChooseGLTextureTarget(false, extensions_, tests);
    SetDefaultState();
    SetRenderTarget(nullptr);
    UpdateViewport();
    UpdateProjectionMatrix();
}

GLRenderer::~GLRenderer() {
    currentTarget_.Reset();
    windowTarget_.Reset();
    releasedTextures_.DeleteQueued();
}

GLCompressionTestResults GLRenderer::RunCompressionTests() const {
    return {RunCompressionTest(extensions_, true), RunCompressionTest(extensions_, false)};
}

void GLRenderer::SetDefaultState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

bool GLRenderer::HasS3tc() const {
    return extensions_.Has("GL_EXT_texture_compression_s3tc") && __glewCompressedTexImage2D != nullptr;
}

int GLRenderer::GetTextureUnits() {
    if (textureUnits_ < 0) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        textureUnits_ = std::max(2, static_cast<int>(units));
    }
    return textureUnits_;
}

void GLRenderer::OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) {
    Renderer::OnWorldProjectionChanged(projection, change);
    const auto bits = static_cast<int>(change);
    if ((bits & static_cast<int>(WorldProjectionChange::Viewport)) != 0) {
        UpdateViewport();
    }
    // The projection's shift is a part of the viewport's pixel.
    UpdateProjectionMatrix();
}

void GLRenderer::OnWindowResized(Window* window, uint8_t changes) {
    glFinish();
    Renderer::OnWindowResized(window, changes);
    if ((changes & kWindowFullScreenChanged) != 0) {
        contexts_.Recreate(GetWindow().GetHandle());
        SetDefaultState();
    }
    UpdateViewport();
    UpdateProjectionMatrix();
}

void GLRenderer::SetVerticalSync(bool on) {
    // A driver without a swap interval keeps its own setting.
    host::gl::SetSwapInterval(on ? 1 : 0);
}

// A new target needs its own viewport and projection at once: the world
// projection, and so its change events, may stay the same.
RefCounterPtr<RenderTarget> GLRenderer::SetRenderTarget(const RefCounterPtr<RenderTarget>& target) {
    RefCounterPtr<RenderTarget> previous = currentTarget_;
    currentTarget_ = target ? target : RefCounterPtr<RenderTarget>(windowTarget_);
    if (previous && currentTarget_ != previous) {
        UpdateViewport();
        UpdateProjectionMatrix();
    }
    return previous;
}

bool GLRenderer::BeginFrame() {
    releasedTextures_.DeleteQueued();
    if (HasWindowDrawableResized()) {
        UpdateViewport();
        UpdateProjectionMatrix();
    }
    if (letterboxed_ && currentTarget_.Get() == windowTarget_.Get()) {
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissored) {
            glEnable(GL_SCISSOR_TEST);
        }
    }
    Fire(&RendererEventSink::OnBeginFrame, this);
    return true;
}

void GLRenderer::EndFrame() {
    Fire(&RendererEventSink::OnEndFrame, this);
}

uintptr_t GLRenderer::AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) {
    return contexts_.AcquireThreadContext(event);
}

void GLRenderer::ReleaseThreadContext(uintptr_t handle) {
    contexts_.ReleaseThreadContext(handle);
}

void GLRenderer::Clear(const Color& color) {
    glClearColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::Present() {
    if (auto* target = dynamic_cast<GLRenderTarget*>(currentTarget_.Get())) {
        target->Present();
    }
    if (currentTarget_.Get() == windowTarget_.Get()) {
        CompletePresent();
    }
}

FloatPoint GLRenderer::SetOrigin(float x, float y) {
    const FloatPoint previous = Renderer::SetOrigin(x, y);
    UpdateViewport();
    UpdateProjectionMatrix();
    return previous;
}

IntSize GLRenderer::GetCurrentTargetSize() const {
    return currentTarget_->GetSize();
}

// The window's drawable takes its new size when the system has placed the window,
// after the window told of its new mode; a frame for the window target follows it.
bool GLRenderer::HasWindowDrawableResized() const {
    return currentTarget_.Get() == windowTarget_.Get() &&
           host::gl::GetDrawableSize(GetWindowHandle()) != viewportDrawableSize_;
}

bool GLRenderer::IsCurrentTargetFlipped() const {
    const auto* target = dynamic_cast<const GLRenderTarget*>(currentTarget_.Get());
    return target != nullptr && target->IsFlipped();
}

void GLRenderer::UpdateViewport() {
    const IntSize size = GetCurrentTargetSize();
    FloatRect world;
    FloatRect rect;
    GetWorldProjection()->Compute(size, world, rect);
    const bool flipped = IsCurrentTargetFlipped();
    IntSize drawable = size;
    if (!flipped) {
        viewportDrawableSize_ = host::gl::GetDrawableSize(GetWindowHandle());
        drawable = viewportDrawableSize_;
    }
    if (drawable.width <= 0 || drawable.height <= 0) {
        drawable = size;
    }
    viewport_ = ComputeGLViewport(rect, GetOrigin(), size, drawable, flipped);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (viewport_.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    letterboxed_ = !flipped && (viewport_.x != 0 || viewport_.y != 0 || viewport_.width != drawable.width ||
                                viewport_.height != drawable.height);
}

void GLRenderer::UpdateProjectionMatrix() {
    FloatRect world;
    FloatRect rect;
    GetWorldProjection()->Compute(GetCurrentTargetSize(), world, rect);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (IsCurrentTargetFlipped()) {
        glOrtho(world.left, world.right, world.top, world.bottom, -1.0, 1.0);
        return;
    }
    glTranslatef(0.0f, ComputeGLTieBreakShift(viewport_.height), 0.0f);
    glOrtho(world.left, world.right, world.bottom, world.top, -1.0, 1.0);
}

std::string GLRenderer::GetDriverName() const {
    return GetGLString(GL_RENDERER);
}

std::string GLRenderer::GetDescription() const {
    std::ostringstream text;
    text << "OpenGL Vendor: " << GetGLString(GL_VENDOR) << "\n";
    text << "OpenGL Renderer: " << GetGLString(GL_RENDERER) << "\n";
    text << "OpenGL Version: " << GetGLString(GL_VERSION) << "\n";
    static constexpr std::array<const char*, 8> kExtensions = {
        "ARB_texture_rectangle",        "EXT_texture_rectangle",   "NV_texture_rectangle",
        "ARB_texture_non_power_of_two", "ARB_texture_compression", "EXT_texture_compression",
        "EXT_texture_compression_s3tc", "ARB_multitexture"};
    for (const char* name : kExtensions) {
        text << name << ": " << YesNo(extensions_.Has(std::string("GL_") + name)) << "\n";
    }
    const GLCompressionTestResults tests = RunCompressionTests();
    text << "GL_TEXTURE_RECTANGLE_ARB NPOT Runtime Compression: No\n";
    text << "GL_TEXTURE_RECTANGLE_ARB POT Runtime Compression: No\n";
    text << "GL_TEXTURE_2D NPOT Runtime Compression: " << YesNo(tests.nonPowerOfTwo) << "\n";
    text << "GL_TEXTURE_2D POT Runtime Compression: " << YesNo(tests.powerOfTwo) << "\n";
    text << "Compressed texture target: "
         << GetGLTextureTargetName(ChooseGLTextureTarget(true, extensions_, tests).target) << "\n";
    text << "Not-compressed texture target: "
         << GetGLTextureTargetName(ChooseGLTextureTarget(false, extensions_, tests).target) << "\n";
    return text.str();
}

}  // namespace kol::impl
