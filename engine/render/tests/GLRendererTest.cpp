// The OpenGL back end on a private Xvfb with Mesa. The scene test compares the
// picture with engine/render/tests/data/gl_scene.png within a tolerance. After a
// change that alters the picture on purpose, rewrite the reference and look at
// it before committing it:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/render/kol_render_tests --gtest_filter='GLRendererTest.*'
//
// The test then writes the file instead of comparing and reports itself skipped.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/testing/QuadVertices.h"
#include "host/gl/Context.h"
#include "host/win/Desktop.h"
#include "host/win/testing/ChildProcess.h"

namespace kol::impl {
namespace {

using host::win::testing::PrivateXServer;
using kol::testing::MakeQuad;
using kol::testing::TexturedVertex;

constexpr VideoMode kMode{256, 192, 32};
constexpr IntSize kScreen{1280, 1024};

// Mesa keeps some state of a display until the process ends. Its driver is
// kept loaded to the end, so that the leak checker can name it (the
// suppressions of host/win) rather than report unnamed addresses.
void KeepOpenGLDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libGLX_mesa") != std::string::npos ||
                name.find("libgallium") != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

class TestTitle : public GameTitleProvider {
public:
    std::string GetGameTitle() const override { return "Ombrion GL Test"; }

private:
    ScopedHook<const GameTitleProvider> installation_{GetGameTitleProviderHook(), *this};
};

// Rows top-down, four bytes per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }
};

Picture ReadBackBuffer(const IntSize& size) {
    Picture picture{size.width, size.height,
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

bool UpdateRequested() {
    const char* value = std::getenv("KOL_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

int ChannelDistance(const uint8_t* a, const uint8_t* b) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) {
        distance = std::max(distance, std::abs(a[c] - b[c]));
    }
    return distance;
}

// A 64x64 sprite: a horizontal red-to-yellow ramp whose alpha falls off towards the bottom.
RefCounterPtr<Image> MakeSprite() {
    RefCounterPtr<Image> image = MakeRef<Image>(RGBA8888, 64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* pixel = image->GetPixelAddress(x, y);
            pixel[0] = 255;
            pixel[1] = static_cast<uint8_t>(x * 4);
            pixel[2] = 0;
            pixel[3] = static_cast<uint8_t>(255 - y * 3);
        }
    }
    image->SetName("sprite");
    return image;
}

// A 16x16 DXT1 image of 4x4 blocks that alternate red-green and blue-white stripes.
RefCounterPtr<Image> MakeDxt1() {
    RefCounterPtr<Image> image = MakeRef<Image>(DXT1, 16, 16);
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    bytes.clear();
    for (int block = 0; block < 16; ++block) {
        const bool even = (block + block / 4) % 2 == 0;
        const uint16_t color0 = even ? 0xF800 : 0x001F;
        const uint16_t color1 = even ? 0x07E0 : 0xFFFF;
        bytes.insert(bytes.end(), {static_cast<uint8_t>(color0), static_cast<uint8_t>(color0 >> 8),
                                   static_cast<uint8_t>(color1), static_cast<uint8_t>(color1 >> 8)});
        // Rows of indices 0, 0, 1, 1: the upper half colour 0, the lower half colour 1.
        bytes.insert(bytes.end(), {0x00, 0x00, 0x55, 0x55});
    }
    image->SetName("stripes.dxt");
    return image;
}

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Start()) {
            GTEST_SKIP() << "Xvfb cannot be started";
        }
        environment_.Set("XDG_RUNTIME_DIR", runtimeFolder_.Path().c_str());
        host::win::StartDriver(host::win::MakeSdlDriver());
        window_ = Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Ombrion GL Test");
        renderer_ = MakeRef<GLRenderer>(window_);
        KeepOpenGLDriversLoaded();
        renderer_->GetGraphicFactory().CreatePrimitiveRenderer(4096, sizeof(TexturedVertex),
                                                               kol::testing::kTexturedVertexFormat, quads_);
    }

    void TearDown() override {
        quads_.Reset();
        renderer_.Reset();
        window_.Reset();
        ResetFrameworkSingletons();
        if (host::win::IsDriverStarted()) {
            host::win::StopDriver();
        }
    }

    static bool PumpUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            PumpMessages(false, false);
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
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

    // A blue rectangle, a rotated blended sprite over it, a DXT1 texture and
    // the content of a texture render target, over a grey background.
    void DrawScene() {
        RefCounterPtr<Texture> sprite;
        RefCounterPtr<Texture> stripes;
        RefCounterPtr<RenderTarget> target;
        GraphicFactory& factory = renderer_->GetGraphicFactory();
        factory.CreateTexture(0, MakeSprite(), 1, sprite);
        factory.CreateTexture(0, MakeDxt1(), 1, stripes);
        factory.CreateRenderTarget(false, {48, 40}, target);

        ASSERT_TRUE(renderer_->BeginFrame());
        renderer_->SetRenderTarget(target);
        renderer_->Clear({255, 255, 0, 255});
        DrawQuad(MakeQuad(8, 8, 24, 20, {255, 0, 255, 255}), Plain());
        renderer_->Present();
        renderer_->SetRenderTarget(nullptr);

        renderer_->Clear({64, 64, 64, 255});
        DrawQuad(MakeQuad(16, 16, 144, 112, {0, 0, 255, 255}), Plain());
        PrimitiveState rotated = Plain(sprite);
        rotated.rotation = 30.0f;
        rotated.rotationCenterX = 96.0f;
        rotated.rotationCenterY = 80.0f;
        DrawQuad(MakeQuad(64, 48, 128, 112), rotated);
        DrawQuad(MakeQuad(176, 16, 240, 80), Plain(stripes));
        auto& targetTexture = static_cast<TextureRenderTarget&>(*target).GetTexture();
        const IntSize size = targetTexture.GetPieceSize(0);
        const IntSize device = targetTexture.GetPieceTextureSize(0);
        auto quad = MakeQuad(176, 112, 176 + 48, 112 + 40);
        for (TexturedVertex& vertex : quad) {
            vertex.u *= static_cast<float>(size.width) / static_cast<float>(device.width);
            vertex.v *= static_cast<float>(size.height) / static_cast<float>(device.height);
        }
        RefCounterPtr<Texture> targetReference(&targetTexture);
        DrawQuad(quad, Plain(targetReference));
        renderer_->EndFrame();
    }

    PrivateXServer server_;
    kol::testing::TemporaryFolder runtimeFolder_;
    kol::testing::ScopedEnvironment environment_;
    TestTitle title_;
    RefCounterPtr<Window> window_;
    RefCounterPtr<GLRenderer> renderer_;
    RefCounterPtr<PrimitiveRenderer> quads_;
};

TEST_F(GLRendererTest, DrawsTheSceneAsTheReferenceShows) {
    DrawScene();
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    renderer_->Present();
    const std::string path = std::string(KOL_TEST_DATA_DIR) + "/gl_scene.png";
    if (UpdateRequested()) {
        stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.pixels.data(),
                       picture.width * 4);
        GTEST_SKIP() << "rewrote " << path;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* reference = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(reference, nullptr) << path;
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            differing += ChannelDistance(picture.At(x, y), reference + (y * width + x) * 4) > 8 ? 1 : 0;
        }
    }
    stbi_image_free(reference);
    // Rasterisers may differ on the edges of the rotated sprite.
    EXPECT_LE(differing, width * height / 200) << differing << " pixels differ";
}

TEST_F(GLRendererTest, AFullScreenWindowWithASmallerModeIsFilledByThePicture) {
    DrawScene();
    const Picture windowed = ReadBackBuffer({kMode.width, kMode.height});
    renderer_->Present();

    window_->SetVideoMode(kMode, true);
    ASSERT_TRUE(PumpUntil([&] { return host::gl::GetDrawableSize(window_->GetHandle()) == kScreen; }));
    renderer_->OnWindowResized(window_.Get(), kWindowSizeChanged);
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
            const int fx = (2 * x + 1) * kScreen.width / (2 * kMode.width);
            const int fy = (2 * y + 1) * kScreen.height / (2 * kMode.height);
            differing += ChannelDistance(windowed.At(x, y), full.At(fx, fy)) > 24 ? 1 : 0;
        }
    }
    EXPECT_LE(differing, samples / 50) << differing << " of " << samples << " samples differ";
    // The far corners show the scene's background, not an undrawn buffer.
    EXPECT_EQ(full.At(kScreen.width - 1, kScreen.height - 1)[0], 64);
    EXPECT_EQ(full.At(0, kScreen.height - 1)[1], 64);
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
    const Picture picture = ReadBackBuffer({kMode.width, kMode.height});
    EXPECT_EQ(picture.At(30, 30)[0], 0);
    EXPECT_EQ(picture.At(30, 30)[1], 255);
    EXPECT_EQ(picture.At(5, 5)[1], 0);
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

TEST_F(GLRendererTest, DeviceRecordsFollowTheCompressFlag) {
    RefCounterPtr<Texture> rgb565;
    RefCounterPtr<Texture> rgb888;
    renderer_->GetGraphicFactory().CreateTexture(kTextureCompress, MakeRef<Image>(RGB565, 8, 8), 1, rgb565);
    renderer_->GetGraphicFactory().CreateTexture(kTextureCompress, MakeRef<Image>(RGB888, 8, 8), 1, rgb888);
    // The device reports the internal format through the texture's memory account.
    EXPECT_EQ(rgb565->GetInfo().deviceBytesPerTexel, 2);
    EXPECT_EQ(rgb565->GetInfo().memorySize, 8 * 8 * 2);
    if (renderer_->GetTextureTarget(true).compressedFormats) {
        EXPECT_TRUE(rgb888->GetInfo().compressed);
    }
}

TEST(GLRendererFailureTest, AWindowWithoutAPlatformWindowTakesNoContext) {
    const RefCounterPtr<Window> window = MakeRef<kol::testing::TestWindow>();
    EXPECT_EQ(kol::testing::ThrownMessage([&] { MakeRef<GLRenderer>(window); }),
              "Failed to get window device context.");
}

}  // namespace
}  // namespace kol::impl
