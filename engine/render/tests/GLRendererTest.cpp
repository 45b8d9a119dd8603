// The OpenGL back end on a private Xvfb with Mesa. The scene tests compare the
// pictures with engine/render/tests/data/gl_scene.png and gl_scene_scaled.png
// within a tolerance. After a change that alters the pictures on purpose,
// rewrite the references and look at them before committing them:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/render/kol_render_tests --gtest_filter='GLRendererTest.*'
//
// The test then writes the file instead of comparing and reports itself skipped (with CI set, it fails).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Thread.h"
#include "engine/core/base/ThreadRegistry.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/platform/WorldProjection.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLTexture.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/tests/TestScene.h"
#include "engine/render/tests/XWindowTest.h"
#include "host/gl/Context.h"

namespace kol::impl {
namespace {

using kol::testing::MakeQuad;
using kol::testing::PaintListener;
using kol::testing::Picture;
using kol::testing::TexturedVertex;

constexpr VideoMode kMode = kol::testing::kTestSceneMode;
constexpr IntSize kModeSize{kMode.width, kMode.height};
constexpr IntSize kScreen{1280, 1024};
// Where the 4:3 mode shows on the 5:4 screen.
constexpr IntRect kScreenPicture{0, 32, 1280, 992};

Picture ReadBackBuffer(const IntSize& size) {
    Picture picture{size.width, size.height, 4,
                    std::vector<uint8_t>(static_cast<size_t>(size.width * size.height * 4))};
    std::vector<uint8_t> rows(picture.pixels.size());
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(size.width * 4);
    for (int y = 0; y < size.height; ++y) {
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(size.height - 1 - y) * stride], stride);
    }
    return picture;
}

// An image of one colour.
RefCounterPtr<Image> MakeFilledImage(PixelType type, int width, int height,
                                     std::initializer_list<uint8_t> pixel) {
    RefCounterPtr<Image> image = MakeRef<Image>(type, width, height);
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    for (size_t i = 0; i < bytes.size(); i += pixel.size()) {
        std::copy(pixel.begin(), pixel.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return image;
}

// Expects the pixel's red, green and blue within 2 of the given values.
void ExpectPixelNear(const Picture& picture, int x, int y, int red, int green, int blue) {
    const uint8_t* pixel = picture.At(x, y);
    EXPECT_NEAR(pixel[0], red, 2) << "at " << x << ", " << y;
    EXPECT_NEAR(pixel[1], green, 2) << "at " << x << ", " << y;
    EXPECT_NEAR(pixel[2], blue, 2) << "at " << x << ", " << y;
}

class GLRendererTest : public kol::testing::XWindowTest {
protected:
    void SetUp() override {
        XWindowTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        renderer_ = MakeRef<GLRenderer>(window_);
        kol::testing::KeepOpenGLDriversLoaded();
        renderer_->GetGraphicFactory().CreatePrimitiveRenderer(4096, sizeof(TexturedVertex),
                                                               kol::testing::kTexturedVertexFormat, quads_);
    }

    void TearDown() override {
        quads_.Reset();
        renderer_.Reset();
        XWindowTest::TearDown();
    }

    // A renderer made again while the driver override is in force.
    void RecreateRenderer() {
        quads_.Reset();
        renderer_.Reset();
        renderer_ = MakeRef<GLRenderer>(window_);
        renderer_->GetGraphicFactory().CreatePrimitiveRenderer(4096, sizeof(TexturedVertex),
                                                               kol::testing::kTexturedVertexFormat, quads_);
    }

    void DrawQuad(const std::array<TexturedVertex, 4>& quad, const PrimitiveState& state) {
        uint8_t* vertices = quads_->LockVertices(0, 4, false);
        std::memcpy(vertices, quad.data(), sizeof(quad));
        quads_->PrepareVertices(vertices, 4, state, kColorOrderRGBA);
        quads_->UnlockVertices();
        quads_->DrawPrimitives(0, 4, state);
    }

    static PrimitiveState Plain(const RefCounterPtr<Texture>& texture = nullptr) {
        PrimitiveState state;
        InitPrimitiveRenderState(1, state);
        state.texture0 = texture;
        return state;
    }

    RefCounterPtr<Texture> MakeTexture(const RefCounterPtr<Image>& image, int flags = 0) {
        RefCounterPtr<Texture> texture;
        renderer_->GetGraphicFactory().CreateTexture(flags, image, 1, texture);
        return texture;
    }

    void DrawScene() { kol::testing::DrawTestScene(*renderer_); }

    // The quad that shows the whole of one piece of a texture.
    static std::array<TexturedVertex, 4> MakePieceQuad(const Texture& texture, int piece,
                                                       const IntRect& rect) {
        const IntSize size = texture.GetPieceSize(piece);
        const IntSize device = texture.GetPieceTextureSize(piece);
        auto quad = MakeQuad(rect.left, rect.top, rect.right, rect.bottom);
        for (TexturedVertex& vertex : quad) {
            vertex.u *= static_cast<float>(size.width) / static_cast<float>(device.width);
            vertex.v *= static_cast<float>(size.height) / static_cast<float>(device.height);
        }
        return quad;
    }

    // A grey frame with a red lower-right quarter of the world, drawn twice
    // (Mesa takes a new size of the window's buffers at a swap): the second
    // picture as read before its present.
    Picture DrawLowerRightQuarter(const IntSize& drawable) {
        Picture picture;
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_TRUE(renderer_->BeginFrame());
            renderer_->Clear({64, 64, 64, 255});
            DrawQuad(MakeQuad(kMode.width / 2, kMode.height / 2, kMode.width, kMode.height, {255, 0, 0, 255}),
                     Plain());
            renderer_->EndFrame();
            picture = ReadBackBuffer(drawable);
            renderer_->Present();
        }
        return picture;
    }

    RefCounterPtr<GLRenderer> renderer_;
    RefCounterPtr<PrimitiveRenderer> quads_;
};

TEST_F(GLRendererTest, DrawsTheSceneAsTheReferenceShows) {
    DrawScene();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    renderer_->Present();
    kol::testing::ExpectReferencePicture(kol::testing::ReferencePicturePath("gl_scene.png"), picture,
                                         kol::testing::kOpenGLSceneTolerance);
}

// The 4:3 mode over the 5:4 screen: 1280x960 between bars of 32 rows.
TEST_F(GLRendererTest, AFullScreenWindowWithASmallerModeShowsThePictureInItsShapeBetweenBars) {
    DrawScene();
    const Picture windowed = ReadBackBuffer({kMode.width, kMode.height});
    renderer_->Present();

    window_->SetVideoMode(kMode, true);
    ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == kScreen; }));
    // Mesa takes the new size of the window's buffers at the first swap.
    DrawScene();
    renderer_->Present();
    DrawScene();
    const Picture full = ReadBackBuffer(kScreen);
    renderer_->Present();

    int differing = 0;
    int samples = 0;
    for (int y = 0; y < kMode.height; ++y) {
        for (int x = 0; x < kMode.width; ++x, ++samples) {
            const int fx = (2 * x + 1) * kScreenPicture.Width() / (2 * kMode.width);
            const int fy = kScreenPicture.top + (2 * y + 1) * kScreenPicture.Height() / (2 * kMode.height);
            differing += kol::testing::ChannelDistance(windowed.At(x, y), full.At(fx, fy)) > 24 ? 1 : 0;
        }
    }
    EXPECT_LE(differing, samples / 50) << differing << " of " << samples << " samples differ";
    // The picture's far corners show the scene's background, the bars black.
    ExpectPixelNear(full, kScreen.width - 1, kScreenPicture.bottom - 1, 64, 64, 64);
    ExpectPixelNear(full, 0, kScreenPicture.bottom - 1, 64, 64, 64);
    for (const int row : {0, kScreenPicture.top - 1, kScreenPicture.bottom, kScreen.height - 1}) {
        ExpectPixelNear(full, kScreen.width / 2, row, 0, 0, 0);
    }
}

// The window tells of a new mode before the system has placed it, so the
// renderer finds the drawable's new size at the next frame by itself. Frames
// of one target only: a change of target would place the viewport anew.
TEST_F(GLRendererTest, TheViewportFollowsTheWindowIntoFullScreenAndBack) {
    const struct {
        bool fullScreen;
        IntSize drawable;
        IntRect picture;
    } cases[] = {{true, kScreen, kScreenPicture},
                 {false, kModeSize, {0, 0, kMode.width, kMode.height}},
                 {true, kScreen, kScreenPicture}};
    for (const auto& c : cases) {
        window_->SetVideoMode(kMode, c.fullScreen);
        ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == c.drawable; }));
        const Picture picture = DrawLowerRightQuarter(c.drawable);
        const int middleX = (c.picture.left + c.picture.right) / 2;
        const int middleY = (c.picture.top + c.picture.bottom) / 2;
        SCOPED_TRACE(c.fullScreen ? "full screen" : "window");
        ExpectPixelNear(picture, c.picture.right - 2, c.picture.bottom - 2, 255, 0, 0);
        ExpectPixelNear(picture, middleX + 2, middleY + 2, 255, 0, 0);
        ExpectPixelNear(picture, middleX - 2, middleY - 2, 64, 64, 64);
        ExpectPixelNear(picture, c.picture.left + 1, c.picture.top + 1, 64, 64, 64);
    }
}

TEST_F(GLRendererTest, DrawsTheSceneInAScaledWindowAsTheReferenceShows) {
    constexpr VideoMode kScaled = kol::testing::kScaledTestSceneMode;
    constexpr IntSize kScaledSize{kScaled.width, kScaled.height};
    window_->SetVideoMode(kScaled, false);
    ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == kScaledSize; }));
    const RefCounterPtr<WorldProjection> projection = kol::testing::MakeScaledTestSceneProjection();
    // Twice: Mesa takes a new size of the window's buffers at a swap.
    Picture picture;
    for (int frame = 0; frame < 2; ++frame) {
        kol::testing::DrawTestScene(*renderer_, projection);
        picture = ReadBackBuffer(kScaledSize);
        renderer_->Present();
    }
    kol::testing::ExpectReferencePicture(kol::testing::ReferencePicturePath("gl_scene_scaled.png"), picture,
                                         kol::testing::kOpenGLScaledSceneTolerance);
    // Edges on pixel centres fall as on the software device.
    kol::testing::ExpectPictureMatches(picture, kol::testing::LoadReferencePicture("dx_scene_scaled.png"),
                                       "dx_scene_scaled.png", kol::testing::kOpenGLScaledSceneTolerance);
}

TEST_F(GLRendererTest, DescribesTheDriverAndChoosesTargets) {
    const std::string description = renderer_->GetDescription();
    for (const char* label :
         {"OpenGL Vendor: ", "OpenGL Renderer: ", "OpenGL Version: ", "ARB_multitexture: ",
          "EXT_texture_compression_s3tc: ", "GL_TEXTURE_RECTANGLE_ARB NPOT Runtime Compression: No\n",
          "GL_TEXTURE_2D POT Runtime Compression: ", "Compressed texture target: GL_TEXTURE_2D\n",
          "Not-compressed texture target: "}) {
        EXPECT_NE(description.find(label), std::string::npos) << label << "\n" << description;
    }
    EXPECT_EQ(description.back(), '\n');
    EXPECT_EQ(renderer_->GetName(), "OpenGL");
    EXPECT_GE(renderer_->GetTextureUnits(), 2);
}

TEST_F(GLRendererTest, FourThousandVerticesAreOneDrawOfAllTheirQuads) {
    // 1024 quads of 8x6 pixels tile the window; each must show.
    std::vector<TexturedVertex> vertices;
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const Color color{static_cast<uint8_t>(column * 8), static_cast<uint8_t>(row * 8), 200, 255};
            const auto quad = MakeQuad(column * 8.0f, row * 6.0f, column * 8.0f + 8, row * 6.0f + 6, color);
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        }
    }
    ASSERT_EQ(vertices.size(), 4096u);
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    std::memcpy(quads_->LockVertices(0, 4096, false), vertices.data(),
                vertices.size() * sizeof(TexturedVertex));
    quads_->UnlockVertices();
    const int drawsBefore = renderer_->GetProfiler().GetStatistics().drawCalls;
    quads_->DrawPrimitives(0, 4096, Plain());
    EXPECT_EQ(renderer_->GetProfiler().GetStatistics().drawCalls, drawsBefore + 1);
    const int64_t glDrawsBefore = renderer_->GetWorkCounts().draws;
    renderer_->EndFrame();
    EXPECT_EQ(renderer_->GetWorkCounts().draws, glDrawsBefore + 1);
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const uint8_t* pixel = picture.At(column * 8 + 4, row * 6 + 3);
            ASSERT_EQ(pixel[0], column * 8) << column << ", " << row;
            ASSERT_EQ(pixel[1], row * 8) << column << ", " << row;
            ASSERT_EQ(pixel[2], 200);
        }
    }
}

TEST_F(GLRendererTest, TheExtraContextIsLentToOneThreadAtATime) {
    // The first loader holds the context until the second has been turned away.
    std::promise<uintptr_t> acquired;
    std::promise<void> release;
    std::thread first([&] {
        RefCounterPtr<ThreadSyncEvent> unused;
        const uintptr_t context = renderer_->AcquireThreadContext(unused);
        acquired.set_value(context);
        release.get_future().wait();
        renderer_->ReleaseThreadContext(context);
    });
    const uintptr_t lent = acquired.get_future().get();
    EXPECT_NE(lent, 0u);

    RefCounterPtr<ThreadSyncEvent> event;
    uintptr_t second = 1;
    std::thread([&] { second = renderer_->AcquireThreadContext(event); }).join();
    EXPECT_EQ(second, 0u);
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->Wait(std::chrono::milliseconds(0)));

    release.set_value();
    first.join();
    EXPECT_TRUE(event->Wait(std::chrono::milliseconds(0)));
    uintptr_t third = 0;
    std::thread([&] {
        RefCounterPtr<ThreadSyncEvent> unused;
        third = renderer_->AcquireThreadContext(unused);
        renderer_->ReleaseThreadContext(third);
    }).join();
    EXPECT_EQ(third, lent);
}

TEST_F(GLRendererTest, ATextureMadeOnALoaderThreadIsDrawnByTheMainThread) {
    RefCounterPtr<Texture> texture;
    std::thread([&] {
        RefCounterPtr<ThreadSyncEvent> event;
        const uintptr_t context = renderer_->AcquireThreadContext(event);
        ASSERT_NE(context, 0u);
        RefCounterPtr<Image> image = MakeRef<Image>(RGB888, 8, 8);
        for (size_t i = 0; i < image->GetPixelBytes().size(); i += 3) {
            image->GetPixelBytes()[i + 1] = 255;
        }
        renderer_->GetGraphicFactory().CreateTexture(0, image, 1, texture);
        glFinish();
        renderer_->ReleaseThreadContext(context);
    }).join();
    ASSERT_TRUE(texture);
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    DrawQuad(MakeQuad(10, 10, 50, 50), Plain(texture));
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    EXPECT_EQ(picture.At(30, 30)[0], 0);
    EXPECT_EQ(picture.At(30, 30)[1], 255);
    EXPECT_EQ(picture.At(5, 5)[1], 0);
}

// A loader thread's routine: it borrows the extra context, makes a texture,
// gives the context back and holds the texture until it is asked to stop.
class TextureLoaderRoutine : public ThreadRoutine {
public:
    explicit TextureLoaderRoutine(GLRenderer& renderer) : renderer_(renderer) {}

    void Run(const ThreadPredicate& stop) override {
        RefCounterPtr<ThreadSyncEvent> event;
        const uintptr_t context = renderer_.AcquireThreadContext(event);
        if (context != 0) {
            renderer_.GetGraphicFactory().CreateTexture(0, MakeFilledImage(RGB888, 8, 8, {0, 255, 0}), 1,
                                                        texture_);
            name = static_cast<GLTexture&>(*texture_).GetPieceTextureName(0);
            glFinish();
            renderer_.ReleaseThreadContext(context);
        }
        loaded->Set();
        while (!stop.IsStopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const RefCounterPtr<ThreadSyncEvent> loaded = MakeRef<ThreadSyncEvent>();
    // The OpenGL texture made; read it once loaded is set.
    GLuint name = 0;

private:
    GLRenderer& renderer_;
    RefCounterPtr<Texture> texture_;
};

// A thread running the routine above, once the routine has made its texture.
struct TextureLoaderThread {
    explicit TextureLoaderThread(GLRenderer& renderer)
        : routine(MakeRef<TextureLoaderRoutine>(renderer)), thread(MakeRef<Thread>(routine)) {
        if (routine->loaded->Wait(std::chrono::seconds(10))) {
            name = routine->name;
        }
    }

    RefCounterPtr<TextureLoaderRoutine> routine;
    RefCounterPtr<Thread> thread;
    // 0 when no texture was made.
    GLuint name = 0;
};

bool IsGLTexture(GLuint name) {
    return glIsTexture(name) == GL_TRUE;
}

TEST_F(GLRendererTest, ALoaderThreadsTextureReleasedByTheOwnerAfterTheJoinIsDeletedAtOnce) {
    TextureLoaderThread loader(*renderer_);
    ASSERT_NE(loader.name, 0u);

    loader.thread->StopAndJoin();
    EXPECT_TRUE(IsGLTexture(loader.name));
    loader.routine.Reset();
    loader.thread.Reset();
    EXPECT_FALSE(IsGLTexture(loader.name));
}

// The owner lets go while the thread runs: the thread lets go of the texture
// last, without a context, and the main thread deletes it at the next frame.
TEST_F(GLRendererTest, ATextureLetGoOfOnAThreadWithoutContextIsDeletedAtTheNextFrame) {
    TextureLoaderThread loader(*renderer_);
    ASSERT_NE(loader.name, 0u);

    loader.routine.Reset();
    loader.thread.Reset();
    impl::ThreadRegistry::GetInstance().StopAndJoinAll();
    EXPECT_TRUE(IsGLTexture(loader.name));
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->EndFrame();
    EXPECT_FALSE(IsGLTexture(loader.name));
}

TEST_F(GLRendererTest, UploadsKeepTheCallersImageAndReadBack) {
    RefCounterPtr<Image> image = MakeRef<Image>(RGB888, 4, 4);
    image->SetChannelOrder(ChannelOrderBGR);
    for (size_t i = 0; i < image->GetPixelBytes().size(); i += 3) {
        image->GetPixelBytes()[i] = 10;  // blue in BGR order
        image->GetPixelBytes()[i + 2] = 250;
    }
    const std::vector<uint8_t> before = image->GetPixelBytes();
    RefCounterPtr<Texture> texture;
    renderer_->GetGraphicFactory().CreateTexture(kTextureReadable, image, 1, texture);
    EXPECT_TRUE(texture->Update(0, *image, 0, 0));
    EXPECT_EQ(image->GetPixelBytes(), before);
    RefCounterPtr<Image> back;
    ASSERT_TRUE(texture->GetTextureImage(0, back, {1, 1, 3, 2}));
    ASSERT_EQ(back->GetWidth(), 2);
    ASSERT_EQ(back->GetHeight(), 1);
    EXPECT_EQ(back->GetPixelBytes()[0], 250);
    EXPECT_EQ(back->GetPixelBytes()[2], 10);
}

TEST_F(GLRendererTest, AnRgb565ImageWithTheCompressFlagKeepsTheReducedFormatOfTheCompressedRecord) {
    ASSERT_TRUE(renderer_->GetTextureTarget(true).compressedFormats) << "Mesa offers texture compression";
    const RefCounterPtr<Texture> rgb565 = MakeTexture(MakeRef<Image>(RGB565, 8, 8), kTextureCompress);
    const RefCounterPtr<Texture> rgb888 = MakeTexture(MakeRef<Image>(RGB888, 8, 8), kTextureCompress);
    const auto internalFormat = [](Texture& texture) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLTexture&>(texture).GetPieceTextureName(0));
        GLint format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        return format;
    };
    EXPECT_EQ(internalFormat(*rgb565), GL_RGB5);
    EXPECT_FALSE(rgb565->GetInfo().compressed);
    EXPECT_EQ(rgb565->GetInfo().memorySize, 8 * 8 * 2);
    EXPECT_TRUE(rgb888->GetInfo().compressed);
}

TEST_F(GLRendererTest, ATextureTargetOnAPowerOfTwoDeviceTakesTheNextPowersOfTwo) {
    const ScopedGLDriverOverride olderDriver({"GL_ARB_texture_non_power_of_two", "GL_ARB_texture_rectangle",
                                              "GL_EXT_texture_rectangle", "GL_NV_texture_rectangle"},
                                             false);
    RecreateRenderer();
    ASSERT_FALSE(renderer_->GetTextureTarget(false).nonPowerOfTwoAllowed);
    RefCounterPtr<RenderTarget> target;
    renderer_->GetGraphicFactory().CreateRenderTarget(false, {300, 200}, target);
    Texture& texture = static_cast<TextureRenderTarget&>(*target).GetTexture();
    EXPECT_EQ(target->GetSize(), (IntSize{300, 200}));
    EXPECT_EQ(texture.GetPieceTextureSize(0), (IntSize{512, 256}));
    EXPECT_EQ(texture.GetInfo().deviceTextureSizes, (std::vector<IntSize>{{512, 256}}));

    // The texture's 300x200 corner holds what was drawn into the target, as far as the 256x192 back
    // buffer, from which targets are copied, reaches.
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->SetRenderTarget(target);
    renderer_->Clear({0, 255, 0, 255});
    renderer_->Present();
    renderer_->SetRenderTarget(nullptr);
    renderer_->Clear({0, 0, 0, 255});
    auto quad = MakeQuad(0, 0, 150, 100);
    for (TexturedVertex& vertex : quad) {
        vertex.u *= 300.0f / 512.0f;
        vertex.v *= 200.0f / 256.0f;
    }
    DrawQuad(quad, Plain(RefCounterPtr<Texture>(&texture)));
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    ExpectPixelNear(picture, 2, 2, 0, 255, 0);
    ExpectPixelNear(picture, 125, 93, 0, 255, 0);
    ExpectPixelNear(picture, 152, 102, 0, 0, 0);
}

TEST_F(GLRendererTest, TheStripesBesideALetterboxedViewportAreClearedEveryFrame) {
    // Both buffers show red everywhere.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_TRUE(renderer_->BeginFrame());
        renderer_->Clear({255, 0, 0, 255});
        renderer_->EndFrame();
        renderer_->Present();
    }
    const auto letterbox = MakeRef<WorldProjection>(FloatRect{0, 0, 256, 192});
    letterbox->GetViewport().SetWindowArea({0.25f, 0.25f, 0.75f, 0.75f});
    renderer_->SetWorldProjection(letterbox);
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 255, 0, 255});
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    renderer_->SetWorldProjection(nullptr);
    ExpectPixelNear(picture, 128, 96, 0, 255, 0);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{253, 2}, std::pair{2, 189}, std::pair{253, 189},
                               std::pair{128, 20}, std::pair{20, 96}}) {
        ExpectPixelNear(picture, x, y, 0, 0, 0);
    }
}

TEST_F(GLRendererTest, AnExtensionLoaderThatCannotStartFailsTheConstruction) {
    const ScopedGLDriverOverride failing({}, true);
    EXPECT_EQ(kol::testing::ThrownMessage([&] { MakeRef<GLRenderer>(window_); }),
              "Failed to start the OpenGL extension loader: Missing GL version.");
}

TEST_F(GLRendererTest, AFailedSubUploadIsLoggedAndAnsweredWithFalse) {
    const RefCounterPtr<Texture> texture = MakeTexture(MakeFilledImage(RGB888, 8, 8, {0, 0, 255}));
    // The driver forgets the texture: the update meets a texture without storage.
    const GLuint name = static_cast<GLTexture&>(*texture).GetPieceTextureName(0);
    glDeleteTextures(1, &name);
    const kol::testing::CapturingLogBackend log;
    EXPECT_FALSE(texture->Update(0, *MakeFilledImage(RGB888, 4, 4, {255, 0, 0}), 2, 2));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, LogSeverityException);
    EXPECT_EQ(entries[0].message.rfind("Failed to update OpenGL texture, error: ", 0), 0u)
        << entries[0].message;
}

// A vertex of the cross-fade format: position, colour, two pairs of texture coordinates.
struct CrossFadeVertex {
    float x, y, z;
    uint8_t color[4];
    float u0, v0, u1, v1;
};

TEST_F(GLRendererTest, TheCrossFadeMixesTheTwoTexturesByTheBlendWeight) {
    constexpr int kFormat = kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;
    RefCounterPtr<PrimitiveRenderer> crossFade;
    renderer_->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(CrossFadeVertex), kFormat, crossFade);
    PrimitiveState state = Plain(MakeTexture(MakeFilledImage(RGB888, 8, 8, {255, 0, 0})));
    state.texture1 = MakeTexture(MakeFilledImage(RGB888, 8, 8, {0, 0, 255}));
    state.textureBlend = 0.25f;
    const std::array<CrossFadeVertex, 4> quad = {{{40, 40, 0, {255, 255, 255, 255}, 0, 0, 0, 0},
                                                  {104, 40, 0, {255, 255, 255, 255}, 1, 0, 1, 0},
                                                  {104, 104, 0, {255, 255, 255, 255}, 1, 1, 1, 1},
                                                  {40, 104, 0, {255, 255, 255, 255}, 0, 1, 0, 1}}};
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    uint8_t* vertices = crossFade->LockVertices(0, 4, false);
    std::memcpy(vertices, quad.data(), sizeof(quad));
    crossFade->PrepareVertices(vertices, 4, state, kColorOrderRGBA);
    crossFade->UnlockVertices();
    crossFade->DrawPrimitives(0, 4, state);
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    ExpectPixelNear(picture, 72, 72, 191, 0, 64);
}

TEST_F(GLRendererTest, ColourModeOneAddsTheStateColourAndScalesTheTexturesAlpha) {
    PrimitiveState state = Plain(MakeTexture(MakeFilledImage(RGB888, 8, 8, {0, 100, 0})));
    state.colorMode = kColorAdd;
    state.color = {255, 0, 0, 128};
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    // Vertex colours take no part: black ones change nothing.
    DrawQuad(MakeQuad(40, 40, 104, 104, {0, 0, 0, 255}), state);
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    // (255, 100, 0) at alpha 128/255 over black.
    ExpectPixelNear(picture, 72, 72, 128, 50, 0);
}

TEST_F(GLRendererTest, ARotationOfNinetyDegreesTurnsTheQuadAboutTheRotationCentre) {
    PrimitiveState state = Plain();
    state.rotation = 90.0f;
    state.rotationCenterX = 100.0f;
    state.rotationCenterY = 100.0f;
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    DrawQuad(MakeQuad(100, 100, 140, 110, {255, 0, 0, 255}), state);
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    // A positive angle turns counter-clockwise on the screen: the quad now stands above the centre.
    ExpectPixelNear(picture, 105, 65, 255, 0, 0);
    ExpectPixelNear(picture, 105, 95, 255, 0, 0);
    ExpectPixelNear(picture, 120, 105, 0, 0, 0);
    ExpectPixelNear(picture, 95, 80, 0, 0, 0);
}

// Each frame of a strip has an OpenGL texture of its own, and each takes the filter asked for.
TEST_F(GLRendererTest, EveryFrameOfATextureTakesNearestFilteringWhenAskedFor) {
    // Two frames of 2x1 texels: red beside blue.
    RefCounterPtr<Image> strip = MakeRef<Image>(RGB888, 4, 1);
    const uint8_t texels[] = {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255};
    std::copy(std::begin(texels), std::end(texels), strip->GetPixelBytes().begin());
    RefCounterPtr<Texture> texture;
    renderer_->GetGraphicFactory().CreateTexture(0, strip, 2, texture);
    ASSERT_EQ(texture->GetPieceCount(), 2);
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear({0, 0, 0, 255});
    for (const int piece : {0, 1}) {
        PrimitiveState state = Plain(texture);
        state.interpolation = 0;
        state.piece0 = piece;
        const float left = 16.0f + 96.0f * static_cast<float>(piece);
        DrawQuad(
            MakePieceQuad(*texture, piece, {static_cast<int>(left), 16, static_cast<int>(left) + 80, 48}),
            state);
    }
    renderer_->EndFrame();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    // 45 % across a frame lies within its red texel, where linear filtering would mix in the blue one.
    for (const int left : {16, 112}) {
        SCOPED_TRACE(left);
        ExpectPixelNear(picture, left + 36, 32, 255, 0, 0);
        ExpectPixelNear(picture, left + 44, 32, 0, 0, 255);
    }
}

// One presented frame: what the window showed after it, and what OpenGL was
// asked for from the start of the frame's work to its present.
struct PresentedFrame {
    std::string step;
    Picture picture;
    int64_t drawing = 0;  // draws and clears
    int64_t swaps = 0;
};

constexpr Color kGround{64, 64, 64, 255};
constexpr IntSize kTargetSize{48, 40};
constexpr IntRect kTargetShown{160, 24, 208, 64};

// A scene of a texture, a blue square and a texture target's content, drawn
// frame after frame, with the window's picture read from the X server after
// every present.
class GLUnchangedFrameTest : public GLRendererTest {
protected:
    void SetUp() override {
        GLRendererTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        MakeSceneObjects();
    }

    void TearDown() override {
        target_.Reset();
        texture_.Reset();
        GLRendererTest::TearDown();
    }

    // A new renderer in a window of the scene's mode, the texture green, the target yellow.
    void StartAgain() {
        target_.Reset();
        texture_.Reset();
        window_->SetVideoMode(kMode, false);
        ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == kModeSize; }));
        RecreateRenderer();
        MakeSceneObjects();
    }

    void MakeSceneObjects() {
        texture_ = MakeTexture(MakeFilledImage(RGB888, 8, 8, {0, 160, 0}));
        renderer_->GetGraphicFactory().CreateRenderTarget(false, kTargetSize, target_);
        DrawIntoTarget({255, 255, 0, 255});
        blueX_ = 100;
    }

    Texture& GetTargetTexture() const { return static_cast<TextureRenderTarget&>(*target_).GetTexture(); }

    void DrawIntoTarget(const Color& color) {
        renderer_->SetRenderTarget(target_);
        renderer_->Clear(color);
        renderer_->Present();
        renderer_->SetRenderTarget(nullptr);
    }

    void UpdateTexture(std::initializer_list<uint8_t> color) {
        ASSERT_TRUE(texture_->Update(0, *MakeFilledImage(RGB888, 8, 8, color), 0, 0));
    }

    void DrawScene() {
        renderer_->Clear(kGround);
        DrawQuad(MakeQuad(16, 16, 80, 80), Plain(texture_));
        DrawQuad(MakeQuad(blueX_, 100, blueX_ + 32, 132, {0, 0, 255, 255}), Plain());
        DrawQuad(MakePieceQuad(GetTargetTexture(), 0, kTargetShown),
                 Plain(RefCounterPtr<Texture>(&GetTargetTexture())));
    }

    // Does the work, draws the scene as one frame and presents it.
    PresentedFrame PresentFrame(const std::string& step, const std::function<void()>& work = nullptr) {
        const GLWorkCounts before = renderer_->GetWorkCounts();
        if (work) {
            work();
        }
        EXPECT_TRUE(renderer_->BeginFrame());
        DrawScene();
        renderer_->EndFrame();
        renderer_->Present();
        const GLWorkCounts& after = renderer_->GetWorkCounts();
        return {step, ReadWindowPicture(), after.draws + after.clears - before.draws - before.clears,
                after.swaps - before.swaps};
    }

    // The X server loses the window's picture: the window is unmapped and mapped again.
    void ExposeWindow() {
        const PaintListener listener(*window_);
        const std::string id = FindXWindowId();
        ASSERT_EQ(kol::testing::RunProgram({"timeout", "20", "xdotool", "windowunmap", "--sync", id}), 0);
        ASSERT_EQ(kol::testing::RunProgram({"timeout", "20", "xdotool", "windowmap", "--sync", id}), 0);
        ASSERT_TRUE(PumpUntil([&] { return listener.paints > 0; }));
    }

    // Full screen: the drawable takes the screen's size, and the context is made again.
    void EnterFullScreen() {
        window_->SetVideoMode(kMode, true);
        ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == kScreen; }));
    }

    std::vector<PresentedFrame> RunScript() {
        std::vector<PresentedFrame> frames;
        frames.push_back(PresentFrame("first"));
        frames.push_back(PresentFrame("still"));
        blueX_ += 8;
        frames.push_back(PresentFrame("moved"));
        frames.push_back(PresentFrame("still after the move"));
        frames.push_back(PresentFrame("texture updated", [&] { UpdateTexture({200, 0, 200}); }));
        frames.push_back(PresentFrame("still after the update"));
        frames.push_back(PresentFrame("target drawn", [&] { DrawIntoTarget({0, 255, 255, 255}); }));
        frames.push_back(PresentFrame("target drawn alike", [&] { DrawIntoTarget({0, 255, 255, 255}); }));
        frames.push_back(PresentFrame("still after the target"));
        ExposeWindow();
        frames.push_back(PresentFrame("exposed"));
        frames.push_back(PresentFrame("second after the expose"));
        frames.push_back(PresentFrame("still after the expose"));
        EnterFullScreen();
        frames.push_back(PresentFrame("full screen"));
        frames.push_back(PresentFrame("second in full screen"));
        frames.push_back(PresentFrame("still in full screen"));
        return frames;
    }

    RefCounterPtr<Texture> texture_;
    RefCounterPtr<RenderTarget> target_;
    float blueX_ = 100;
};

// Every frame of the script shows the same picture whether unchanged frames
// are skipped or not; a skipped frame asks OpenGL for nothing at all.
TEST_F(GLUnchangedFrameTest, AnUnchangedFrameIsNeitherDrawnNorSwappedAndTheWindowShowsWhatItShould) {
    renderer_->SetRedrawChangesOnly(false);
    const std::vector<PresentedFrame> whole = RunScript();
    StartAgain();
    const std::vector<PresentedFrame> changesOnly = RunScript();

    enum Work { Drawn, Skipped, Either };
    const Work expected[] = {Drawn,   Skipped, Drawn,  Skipped, Drawn, Skipped, Drawn,  Drawn,
                             Skipped, Drawn,   Either, Skipped, Drawn, Either,  Skipped};
    ASSERT_EQ(whole.size(), std::size(expected));
    ASSERT_EQ(changesOnly.size(), std::size(expected));
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(whole[i].step);
        EXPECT_EQ(whole[i].swaps, 1);
        EXPECT_GT(whole[i].drawing, 0);
        kol::testing::ExpectPictureMatches(changesOnly[i].picture, whole[i].picture, "every frame drawn",
                                           kol::testing::kOpenGLSceneTolerance);
        if (expected[i] == Drawn) {
            EXPECT_EQ(changesOnly[i].swaps, 1);
            EXPECT_GT(changesOnly[i].drawing, 0);
        } else if (expected[i] == Skipped) {
            EXPECT_EQ(changesOnly[i].swaps, 0);
            EXPECT_EQ(changesOnly[i].drawing, 0);
        }
    }

    // The script changes what it says it changes.
    const struct {
        size_t frame;
        int x;
        int y;
        std::array<int, 3> color;
    } pixels[] = {{0, 48, 48, {0, 160, 0}},    {0, 104, 116, {0, 0, 255}}, {2, 104, 116, {64, 64, 64}},
                  {2, 136, 116, {0, 0, 255}},  {4, 48, 48, {200, 0, 200}}, {4, 184, 44, {255, 255, 0}},
                  {6, 184, 44, {0, 255, 255}}, {9, 48, 48, {200, 0, 200}}};
    for (const auto& p : pixels) {
        SCOPED_TRACE(changesOnly[p.frame].step);
        ExpectPixelNear(changesOnly[p.frame].picture, p.x, p.y, p.color[0], p.color[1], p.color[2]);
    }
}

// With vertical sync a swap waits for the display; a skipped frame waits as
// long, or a loop that counts on that wait would spin. Without it, neither waits.
TEST_F(GLUnchangedFrameTest, ASkippedFrameWaitsAsASwapWouldWithVerticalSync) {
    for (const bool verticalSync : {true, false}) {
        SCOPED_TRACE(verticalSync ? "vertical sync" : "no vertical sync");
        const kol::testing::FakeClock clock;
        renderer_->SetVerticalSync(verticalSync);
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(renderer_->BeginFrame());
            DrawScene();
            renderer_->EndFrame();
            renderer_->Present();
        }
        if (verticalSync) {
            ASSERT_EQ(clock.sleeps.size(), 1u);
            EXPECT_NEAR(clock.sleeps[0], 1.0 / 60.0, 1e-9);
        } else {
            EXPECT_TRUE(clock.sleeps.empty());
        }
    }
    renderer_->SetVerticalSync(false);
}

// Draws that sampled a texture before it changed within the frame show its
// old content, the draws after it the new one.
TEST_F(GLUnchangedFrameTest, ADrawBeforeATextureChangesInTheFrameShowsItsOldContent) {
    const struct {
        const char* what;
        std::function<Texture&()> texture;
        std::function<void()> change;
        std::array<int, 3> before;
        std::array<int, 3> after;
    } cases[] = {
        {"an update",
         [&]() -> Texture& { return *texture_; },
         [&] {
             UpdateTexture({200, 0, 200});
         },
         {0, 160, 0},
         {200, 0, 200}},
        {"a target drawn",
         [&]() -> Texture& { return GetTargetTexture(); },
         [&] {
             DrawIntoTarget({0, 255, 255, 255});
         },
         {255, 255, 0},
         {0, 255, 255}},
    };
    for (const bool changesOnly : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (changesOnly ? ", changes only" : ", every frame whole"));
            StartAgain();
            renderer_->SetRedrawChangesOnly(changesOnly);
            Texture& texture = c.texture();
            ASSERT_TRUE(renderer_->BeginFrame());
            renderer_->Clear(kGround);
            DrawQuad(MakePieceQuad(texture, 0, {16, 16, 64, 56}), Plain(RefCounterPtr<Texture>(&texture)));
            c.change();
            DrawQuad(MakePieceQuad(texture, 0, {96, 16, 144, 56}), Plain(RefCounterPtr<Texture>(&texture)));
            renderer_->EndFrame();
            renderer_->Present();
            const Picture picture = ReadWindowPicture();
            ExpectPixelNear(picture, 40, 36, c.before[0], c.before[1], c.before[2]);
            ExpectPixelNear(picture, 120, 36, c.after[0], c.after[1], c.after[2]);
        }
    }
}

// The draw's texture is gone before the frame ends: its draw is drawn first.
TEST_F(GLUnchangedFrameTest, ATextureLetGoOfAfterADrawInTheFrameStillShows) {
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->Clear(kGround);
    RefCounterPtr<Texture> passing = MakeTexture(MakeFilledImage(RGB888, 8, 8, {255, 128, 0}));
    DrawQuad(MakeQuad(16, 16, 64, 56), Plain(passing));
    passing.Reset();
    // Another texture may take the freed name.
    const RefCounterPtr<Texture> next = MakeTexture(MakeFilledImage(RGB888, 8, 8, {0, 0, 255}));
    renderer_->EndFrame();
    renderer_->Present();
    const Picture picture = ReadWindowPicture();
    ExpectPixelNear(picture, 40, 36, 255, 128, 0);
}

// A window with a handle that no platform window stands behind.
class HandleOnlyWindow : public kol::testing::TestWindow {
public:
    host::win::WindowHandle GetHandle() const override { return host::win::WindowHandle{7}; }
};

TEST(GLRendererFailureTest, AWindowThatTakesNoContextFailsWithTheEnginesTextAndLogsThePlatformsReason) {
    struct Case {
        const char* name;
        RefCounterPtr<Window> window;
        std::string message;
        std::vector<std::string> errorLines;
    };
    const std::string pixelFormatFailure =
        "Failed to find a suitable pixel format for device context -- cannot create OpenGL context.";
    const Case cases[] = {
        {"no handle",
         MakeRef<kol::testing::TestWindow>(),
         "Failed to get window device context.",
         {"Failed to get window device context."}},
        {"no platform window",
         MakeRef<HandleOnlyWindow>(),
         pixelFormatFailure,
         {pixelFormatFailure, "The window has no platform window."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kol::testing::CapturingLogBackend log;
        EXPECT_EQ(kol::testing::ThrownMessage([&] { MakeRef<GLRenderer>(c.window); }), c.message);
        std::vector<std::string> errorLines;
        for (const auto& entry : log.Entries()) {
            if (entry.severity == LogSeverityException) {
                errorLines.push_back(entry.message);
            }
        }
        EXPECT_EQ(errorLines, c.errorLines);
    }
}

}  // namespace
}  // namespace kol::impl
