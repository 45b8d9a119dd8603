/*
 * Drives fixed-function OpenGL for the game window. Construction makes the contexts, loads entry
 * points through GLEW, reads and trims the extension list, tests runtime compression and picks the
 * texture targets before placing the first view. Every clear and draw becomes a GLFrameCommand
 * that pairs the current view with its work. When changes-only redraw is on and the window is the
 * target, the recorder keeps the command; otherwise Execute applies the view and runs it at once.
 * PresentWindow draws what the recorder owes, swaps only when the frame was drawn, and otherwise
 * sleeps as long as a synced swap would.
 */
#include "engine/render/GLRenderer.h"

#include <GL/glew.h>

#include <array>
#include <cstring>
#include <sstream>
#include <variant>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/GLErrors.h"
#include "engine/render/GLRenderTarget.h"
#include "engine/render/GLTexture.h"
#include "engine/render/GLViewport.h"

namespace kol::impl {

namespace {

// The refresh of the displays the game runs on.
constexpr double kDisplayRefreshSeconds = 1.0 / 60.0;

// Loads the OpenGL entry points and the GLX ones for the current context. Old
// drivers name the multitexture calls only with their ARB suffix.
void StartExtensionLoader() {
    // When DoesGLExtensionLoaderFail answers true, glewInit is not called and the result is GLEW's
    // no-version error, so the same exception follows.
    const GLenum result = DoesGLExtensionLoaderFail() ? GLenum{GLEW_ERROR_NO_GL_VERSION} : glewInit();
    if (result != GLEW_OK) {
        ThrowException(std::string("Failed to start the OpenGL extension loader: ") +
                       reinterpret_cast<const char*>(glewGetErrorString(result)) + ".");
    }
    // GLEW leaves the core pointer null when the driver names only the ARB call; aliasing it lets
    // the rest of the code call glActiveTexture either way.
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
    // Without a compression extension the answer is no, and the driver is not touched.
    if (!HasGLTextureCompression(extensions)) {
        return false;
    }
    // Only the 32x20 probe is skipped for such a renderer; the 32x32 probe still runs.
    if (!powerOfTwo && GetGLString(GL_RENDERER).find("Unknown") != std::string::npos) {
        return false;
    }
    // The enable is restored at the end, so the probe leaves GL_TEXTURE_2D as it found it.
    const bool wasEnabled = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    if (!wasEnabled) {
        glEnable(GL_TEXTURE_2D);
    }
    const int width = 32;
    // A height of 20 is not a power of two, so the second probe asks about non-power-of-two
    // compression. 32x32 RGBA is 4096 bytes and 32x20 is 2560.
    const int height = powerOfTwo ? 32 : 20;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 37 + (i >> 7) * 11);
    }
    // Earlier errors are cleared so that glGetError below reports only the upload.
    ClearGLErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    GLint compressed = 0;
    // The flag is read only after an accepted upload; a refused upload leaves compressed at 0, so
    // the answer is no.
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
    // Cooperative mode is set before the device starts, and the catch below undoes it on any
    // failure.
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
    // The window target comes first, because SetRenderTarget(nullptr) falls back to it and
    // PlaceView reads its size.
    windowTarget_ = MakeRef<GLWindowRenderTarget>(*this);
    contexts_.Create(window.GetHandle(), window.GetVideoMode().colorBits);
    StartExtensionLoader();
    extensions_ = GLExtensionSet(GetGLString(GL_EXTENSIONS));
    // The extensions are trimmed before the compression tests and the target choice, so both of
    // them see the trimmed list.
    for (const std::string& hidden : GetHiddenGLExtensions()) {
        extensions_.Remove(hidden);
    }
    const GLCompressionTestResults tests = RunCompressionTests();
    compressedTarget_ = ChooseGLTextureTarget(true, extensions_, tests);
    plainTarget_ = ChooseGLTextureTarget(false, extensions_, tests);
    SetDefaultState();
    // currentTarget_ is still null here, so SetRenderTarget places no view; PlaceView is called
    // for that reason.
    SetRenderTarget(nullptr);
    PlaceView();
}

// What the frame recorded is not drawn any more.
GLRenderer::~GLRenderer() {
    // The recorder and targets go first, then the queued texture names are deleted, all before the
    // members, the context set among them, are destroyed.
    recorder_.Reset();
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
    // A new context holds none of the applied view, so the next ApplyView must issue all of it
    // again.
    appliedView_.reset();
}

bool GLRenderer::HasS3tc() const {
    return extensions_.Has("GL_EXT_texture_compression_s3tc") && __glewCompressedTexImage2D != nullptr;
}

int GLRenderer::GetTextureUnits() {
    // -1 means not asked yet. A driver reporting fewer than 2 units counts as 2, so 1 becomes 2.
    if (textureUnits_ < 0) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        textureUnits_ = std::max(2, static_cast<int>(units));
    }
    return textureUnits_;
}

void GLRenderer::OnWorldProjectionChanged(WorldProjection* projection, WorldProjectionChange change) {
    Renderer::OnWorldProjectionChanged(projection, change);
    PlaceView();
}

void GLRenderer::OnWindowResized(Window* window, uint8_t changes) {
    // Outstanding OpenGL work completes before the resize is handled and the context may be
    // remade.
    glFinish();
    Renderer::OnWindowResized(window, changes);
    if ((changes & kWindowFullScreenChanged) != 0) {
        // Recreate keeps the textures but not the fixed-function state, so SetDefaultState sets it
        // again.
        contexts_.Recreate(GetWindow().GetHandle());
        SetDefaultState();
    }
    PlaceView();
    // After any resize the window's picture is stale, so whole frames are owed.
    recorder_.OweWholeFrames();
}

void GLRenderer::OnWindowModeChanged(Window* /*window*/, const WindowModeRecord& /*mode*/) {
    recorder_.OweWholeFrames();
}

void GLRenderer::OnPaint(Window* /*window*/) {
    recorder_.OweWholeFrames();
}

void GLRenderer::SetVerticalSync(bool on) {
    // A driver without a swap interval keeps its own setting.
    host::gl::SetSwapInterval(on ? 1 : 0);
    verticalSync_ = on;
}

// A new target needs its own view at once: the world projection, and so its
// change events, may stay the same.
RefCounterPtr<RenderTarget> GLRenderer::SetRenderTarget(const RefCounterPtr<RenderTarget>& target) {
    // Drawing into a texture changes its content, so recorded draws that sample it are drawn
    // first.
    if (const auto* textureTarget = dynamic_cast<const GLTextureRenderTarget*>(target.Get())) {
        PrepareTextureChange(static_cast<const GLTexture&>(textureTarget->GetTexture()));
    }
    RefCounterPtr<RenderTarget> previous = currentTarget_;
    // A null target selects the window, so currentTarget_ is not null after this.
    currentTarget_ = target ? target : RefCounterPtr<RenderTarget>(windowTarget_);
    if (previous && currentTarget_ != previous) {
        PlaceView();
    }
    return previous;
}

bool GLRenderer::BeginFrame() {
    releasedTextures_.DeleteQueued();
    if (HasWindowDrawableResized()) {
        PlaceView();
        recorder_.OweWholeFrames();
    }
    // The whole-drawable clear ignores the scissor and blackens the stripes outside the viewport;
    // while recording, it is recorded like any other clear.
    if (letterboxed_ && currentTarget_.Get() == windowTarget_.Get()) {
        IssueClear({0, 0, 0, 255}, true);
    }
    Fire(&RendererEventSink::OnBeginFrame, this);
    return true;
}

void GLRenderer::EndFrame() {
    Fire(&RendererEventSink::OnEndFrame, this);
    // Without changes-only redraw every draw was executed as it came, so nothing is owed.
    if (redrawChangesOnly_ && recorder_.MustDraw()) {
        DrawPendingWindowWork();
    }
}

uintptr_t GLRenderer::AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) {
    return contexts_.AcquireThreadContext(event);
}

void GLRenderer::ReleaseThreadContext(uintptr_t handle) {
    contexts_.ReleaseThreadContext(handle);
}

void GLRenderer::Clear(const Color& color) {
    IssueClear(color, false);
}

void GLRenderer::SubmitDraw(const GLDraw& draw, const uint8_t* vertices) {
    // Outside recording the draw runs at once, with view_ applied first if OpenGL holds another
    // view.
    if (IsRecording()) {
        recorder_.RecordDraw(view_, draw, vertices);
        return;
    }
    Execute({view_, GLDrawCommand{draw, 0}}, vertices);
}

void GLRenderer::PrepareTextureChange(const GLTexture& texture) {
    // Only the renderer's thread flushes; a texture changed on a loader thread draws nothing here.
    if (releasedTextures_.IsRendererThread() && recorder_.IsSampledByPending(texture.GetTextureNames())) {
        DrawPendingWindowWork();
    }
}

void GLRenderer::BeforeTexturesDeleted(const std::vector<GLuint>& names) {
    // The release queue calls this before deleting, so draws recorded against these names run
    // while the names still exist. The drawer then drops what it holds about them.
    if (recorder_.IsSampledByPending(names)) {
        DrawPendingWindowWork();
    }
    drawer_.ForgetTextures(names);
}

void GLRenderer::Present() {
    // A texture target presents by copying the back buffer into its texture; CompletePresent runs
    // only for the window.
    if (currentTarget_.Get() != windowTarget_.Get()) {
        if (auto* target = dynamic_cast<GLRenderTarget*>(currentTarget_.Get())) {
            target->Present();
        }
        return;
    }
    PresentWindow();
    CompletePresent();
}

void GLRenderer::PresentWindow() {
    // Without changes-only redraw each frame was drawn live, so it is always swapped.
    if (!redrawChangesOnly_) {
        SwapWindowBuffers();
        return;
    }
    if (recorder_.MustDraw()) {
        DrawPendingWindowWork();
    }
    // IsDrawn is false when the frame matched the window's picture. Then there is no swap, and
    // under vertical sync a sleep takes the swap's place.
    if (recorder_.IsDrawn()) {
        SwapWindowBuffers();
    } else if (verticalSync_) {
        WaitAsASwapWould();
    }
    recorder_.CompleteFrame();
}

void GLRenderer::SwapWindowBuffers() {
    windowTarget_->Present();
    ++workCounts_.swaps;
    // WaitAsASwapWould measures the next skipped frame from this time.
    lastPresentTime_ = GetClock().GetTime();
}

void GLRenderer::WaitAsASwapWould() {
    const Clock& clock = GetClock();
    // Example: last present at 10.000 s and now 10.005 s gives 10.000 + 0.0167 − 10.005 ≈ 0.0117 s
    // of sleep. A negative wait means the refresh has passed and there is no sleep.
    // lastPresentTime_ moves to now in both cases.
    const double wait = lastPresentTime_ + kDisplayRefreshSeconds - clock.GetTime();
    if (wait > 0.0) {
        clock.Sleep(wait);
    }
    lastPresentTime_ = clock.GetTime();
}

// What was recorded is drawn first; the recorder then knows nothing of the window's picture.
void GLRenderer::SetRedrawChangesOnly(bool on) {
    if (on == redrawChangesOnly_) {
        return;
    }
    DrawPendingWindowWork();
    recorder_.Reset();
    redrawChangesOnly_ = on;
}

FloatPoint GLRenderer::SetOrigin(float x, float y) {
    const FloatPoint previous = Renderer::SetOrigin(x, y);
    // Moving the origin shifts the viewport, so the view is placed again.
    PlaceView();
    return previous;
}

IntSize GLRenderer::GetCurrentTargetSize() const {
    return currentTarget_->GetSize();
}

// The window's drawable takes its new size when the system has placed the window,
// after the window told of its new mode; a frame for the window target follows it.
bool GLRenderer::HasWindowDrawableResized() const {
    // Only the window target is checked; a texture target's size comes from its texture.
    return currentTarget_.Get() == windowTarget_.Get() &&
           host::gl::GetDrawableSize(GetWindowHandle()) != viewportDrawableSize_;
}

bool GLRenderer::IsCurrentTargetFlipped() const {
    const auto* target = dynamic_cast<const GLRenderTarget*>(currentTarget_.Get());
    return target != nullptr && target->IsFlipped();
}

bool GLRenderer::IsRecording() const {
    return redrawChangesOnly_ && currentTarget_.Get() == windowTarget_.Get();
}

void GLRenderer::PlaceView() {
    const IntSize size = GetCurrentTargetSize();
    FloatRect world;
    FloatRect rect;
    GetWorldProjection()->Compute(size, world, rect);
    const bool flipped = IsCurrentTargetFlipped();
    // A texture target lies in the back buffer at its own size. The window uses the drawable's
    // size, which can differ from the video mode and is kept for HasWindowDrawableResized.
    IntSize drawable = size;
    if (!flipped) {
        viewportDrawableSize_ = host::gl::GetDrawableSize(GetWindowHandle());
        drawable = viewportDrawableSize_;
    }
    // A drawable reporting zero or negative size falls back to the target's size.
    if (drawable.width <= 0 || drawable.height <= 0) {
        drawable = size;
    }
    const GLViewport viewport = ComputeGLViewport(rect, GetOrigin(), size, drawable, flipped);
    view_ = {viewport, world, flipped};
    // Example: a viewport 800 wide at x = 112 in a 1024-wide drawable counts as letterboxed, and
    // BeginFrame clears its stripes.
    letterboxed_ = !flipped && (viewport.x != 0 || viewport.y != 0 || viewport.width != drawable.width ||
                                viewport.height != drawable.height);
}

// The projection matrix follows the viewport's height: the tie-break shift is a part of a pixel.
void GLRenderer::ApplyView(const GLView& view) {
    // An equal view issues nothing; SetDefaultState resets this cache.
    if (appliedView_ == view) {
        return;
    }
    appliedView_ = view;
    const GLViewport& viewport = view.viewport;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    if (viewport.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const FloatRect& world = view.world;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (view.flipped) {
        // Top and bottom are swapped, so world.top lands on the viewport's lowest row, the
        // texture's first row. Flipped targets get no tie-break shift.
        glOrtho(world.left, world.right, world.top, world.bottom, -1.0, 1.0);
        return;
    }
    // The translate is loaded before glOrtho, so the shift applies after projection, in normalized
    // device units.
    glTranslatef(0.0f, ComputeGLTieBreakShift(viewport.height), 0.0f);
    glOrtho(world.left, world.right, world.bottom, world.top, -1.0, 1.0);
}

void GLRenderer::IssueClear(const Color& color, bool wholeDrawable) {
    if (IsRecording()) {
        recorder_.RecordClear(view_, color, wholeDrawable);
        return;
    }
    // Clears go through Execute like draws, so they take the same view and the recorder can hold
    // both in order.
    Execute({view_, GLClearCommand{color, wholeDrawable}}, nullptr);
}

void GLRenderer::Execute(const GLFrameCommand& command, const uint8_t* vertices) {
    ApplyView(command.view);
    if (const auto* clear = std::get_if<GLClearCommand>(&command.work)) {
        ExecuteClear(*clear);
        return;
    }
    drawer_.Draw(std::get<GLDrawCommand>(command.work).draw, vertices);
    ++workCounts_.draws;
}

void GLRenderer::ExecuteClear(const GLClearCommand& clear) {
    // Only a scissored view limits glClear. A whole-drawable clear lifts the scissor for the clear
    // and then restores it, so appliedView_ stays true.
    const bool scissored = appliedView_ && appliedView_->viewport.scissor;
    if (clear.wholeDrawable && scissored) {
        glDisable(GL_SCISSOR_TEST);
    }
    const Color& color = clear.color;
    // Colour bytes become floats from 0 to 1; 255 becomes 1.0 and 128 about 0.502.
    glClearColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (clear.wholeDrawable && scissored) {
        glEnable(GL_SCISSOR_TEST);
    }
    ++workCounts_.clears;
}

void GLRenderer::DrawPendingWindowWork() {
    // The recorder calls Execute for each owed command with that command's own view, so views are
    // applied again as needed.
    recorder_.DrawPending(
        [this](const GLFrameCommand& command, const uint8_t* vertices) { Execute(command, vertices); });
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
        // Each name is looked up with the GL_ prefix it carries in the driver's list.
        text << name << ": " << YesNo(extensions_.Has(std::string("GL_") + name)) << "\n";
    }
    // The probes run on the driver again rather than reading results kept from start-up.
    const GLCompressionTestResults tests = RunCompressionTests();
    // Rectangle targets are always reported as uncompressed, because only GL_TEXTURE_2D is probed.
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
