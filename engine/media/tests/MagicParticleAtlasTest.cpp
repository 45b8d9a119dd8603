/*
 * Tests MP_Atlas_WRAP, MP_Factory_WRAP and MP_Platform_WRAP, the engine's atlas, factory and
 * platform for the particle library. An atlas either loads a ready-made image or starts as an
 * empty texture into which LoadFrame writes decoded frames. DrawQuad queues quads, Flush hands
 * them to the renderer's shared primitive batcher, and the renderer's EndFrame records the final
 * draw. The tests check texture-coordinate scaling, pixel conversion, error logging, batch run
 * lengths, blend state, colour byte order and the OpenGL alpha rule, and the platform's private
 * temporary folder.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/MP_Atlas.h"
#include "engine/media/MP_Factory.h"
#include "engine/media/MP_Platform.h"
#include "engine/media/tests/ParticleVertices.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/render/testing/RecordingTexture.h"
#include "host/particles/testing/PtcSamples.h"

namespace kol {
namespace {

using host::particles::MAGIC_CHANGE_ATLAS;
using host::particles::MAGIC_PARTICLE_VERTEXES;

// A quad from (x, y) to (x + 10, y + 10) over the whole atlas, in the library's colour bytes (blue, green,
// red, alpha).
MAGIC_PARTICLE_VERTEXES Quad(float x, float y, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha) {
    MAGIC_PARTICLE_VERTEXES quad;
    quad.corners[0] = {x, y, 0.0f, 0.0f};
    quad.corners[1] = {x + 10, y, 1.0f, 0.0f};
    quad.corners[2] = {x + 10, y + 10, 1.0f, 1.0f};
    quad.corners[3] = {x, y + 10, 0.0f, 1.0f};
    quad.color[0] = blue;
    quad.color[1] = green;
    quad.color[2] = red;
    quad.color[3] = alpha;
    return quad;
}

// The recording back end under the OpenGL back end's name, for the OpenGL-only alpha rule.
class OpenGLNamedRenderer : public testing::RecordingRenderer {
public:
    using RecordingRenderer::RecordingRenderer;
    std::string GetName() const override { return "OpenGL"; }
};

class MagicParticleAtlasTest : public ::testing::Test {
protected:
    // Renderer built with the default recording device; tests that need other device limits make
    // their own.
    MagicParticleAtlasTest() : renderer(MakeRef<testing::RecordingRenderer>(window)) {}

    // Builds a load-type atlas change for a frame at x, y of the given size. The change only
    // borrows bytes, so each call site passes it straight into LoadFrame within the same
    // expression, while the string still lives.
    MAGIC_CHANGE_ATLAS LoadChange(const std::string& bytes, int x, int y, int width, int height,
                                  const char* file = "frame.png") const {
        MAGIC_CHANGE_ATLAS change;
        change.type = host::particles::MAGIC_CHANGE_ATLAS_LOAD;
        change.x = x;
        change.y = y;
        change.width = width;
        change.height = height;
        change.file = file;
        change.data = bytes.data();
        change.length = long(bytes.size());
        return change;
    }
    // Reads the image the recording texture holds for its first piece, that is, what was uploaded
    // to the device.
    static const Image& DevicePixels(const MP_Atlas_WRAP& atlas) {
        return static_cast<const testing::RecordingTexture&>(*atlas.GetTexture()).GetDeviceImage(0);
    }
    // Copies the four bytes of one pixel so the expectations can compare whole pixels.
    static std::vector<uint8_t> Pixel(const Image& image, int x, int y) {
        const uint8_t* p = image.GetPixelAddress(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // EndFrame flushes what the batcher holds, so draws are recorded only after this call.
    std::vector<testing::RecordedDraw>& FlushDraws() {
        renderer->EndFrame();
        return renderer->draws;
    }

    testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer;
};

TEST_F(MagicParticleAtlasTest, AReadyMadeAtlasImageScalesTextureCoordinatesByTheAtlasSizeOverItsOwn) {
    data.WriteGameData("gfx/fx/sparks_atlas.png", testing::SolidPng(128, 128, {255, 0, 0, 255}));
    // Given a file name and folder, the atlas loads an image instead of starting empty; the image
    // written as sparks_atlas.png under gfx/fx is the one it gets here.
    MP_Atlas_WRAP atlas(renderer, 256, 256, "sparks.png", "gfx/fx/");
    ASSERT_TRUE(atlas.GetTexture());
    EXPECT_EQ(atlas.GetFileName(), "sparks.png");
    // Scale is the atlas size over the image size: 256 / 128 = 2 on both axes.
    EXPECT_FLOAT_EQ(atlas.GetScaleU(), 2.0f);
    EXPECT_FLOAT_EQ(atlas.GetScaleV(), 2.0f);
    EXPECT_EQ(atlas.GetTexture()->GetPieceSize(0), (IntSize{128, 128}));

    atlas.DrawQuad(Quad(0, 0, 0, 0, 255, 255));
    atlas.Flush();
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture0, atlas.GetTexture().Get());
    const auto vertices = ReadVertices(draws[0]);
    // The quad's third corner has u = v = 1, multiplied by the scale of 2.
    EXPECT_FLOAT_EQ(vertices[2].u, 2.0f);
    EXPECT_FLOAT_EQ(vertices[2].v, 2.0f);

    // A missing image gives the loader's 100 x 100 placeholder.
    MP_Atlas_WRAP missing(renderer, 256, 256, "none.png", "gfx/fx/");
    ASSERT_TRUE(missing.GetTexture());
    // 256 / 100 = 2.56.
    EXPECT_FLOAT_EQ(missing.GetScaleU(), 2.56f);
}

TEST_F(MagicParticleAtlasTest, FramesAreDecodedMadeThirtyTwoBitResampledAndUploaded) {
    // With no file name the atlas is an empty 64 x 64 texture and needs no scaling.
    MP_Atlas_WRAP atlas(renderer, 64, 64, "", "");
    ASSERT_TRUE(atlas.GetTexture());
    EXPECT_FLOAT_EQ(atlas.GetScaleU(), 1.0f);
    EXPECT_EQ(atlas.GetTexture()->GetPieceSize(0), (IntSize{64, 64}));

    // An 8 x 8 frame at 4,4 covers pixels 4 to 11 on both axes.
    atlas.LoadFrame(LoadChange(testing::SolidPng(8, 8, {255, 0, 0, 200}), 4, 4, 8, 8));
    // Three bytes a pixel, and half the size the change asks for.
    atlas.LoadFrame(LoadChange(testing::SolidPng(4, 4, {0, 0, 255, 0}, 3), 20, 0, 8, 8));
    const Image& pixels = DevicePixels(atlas);
    EXPECT_EQ(Pixel(pixels, 4, 4), (std::vector<uint8_t>{255, 0, 0, 200}));
    EXPECT_EQ(Pixel(pixels, 11, 11), (std::vector<uint8_t>{255, 0, 0, 200}));
    // Pixel 12,12 lies just past the first frame and was never written.
    EXPECT_EQ(Pixel(pixels, 12, 12), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The 4 x 4 frame is stretched to 8 x 8 at 20,0, covering x 20 to 27 and y 0 to 7; its pixels
    // come out with alpha 255 although the colour it was made with had 0.
    EXPECT_EQ(Pixel(pixels, 20, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 27, 7), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 28, 7), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(MagicParticleAtlasTest, BadFramesAreLoggedAndLeaveTheirPlaceEmpty) {
    testing::CapturingLogBackend log;
    ScopedHook<LogBackend> logHook(GetLogBackendHook(), log);
    // An empty 32 x 32 atlas for four changes that must each fail without writing any pixel.
    MP_Atlas_WRAP atlas(renderer, 32, 32, "", "");
    const std::string png = testing::SolidPng(8, 8, {9, 9, 9, 9});
    atlas.LoadFrame(LoadChange("not an image", 0, 0, 8, 8));
    // The frame would reach 28 + 8 = 36 on both axes, past the 32-pixel edge.
    atlas.LoadFrame(LoadChange(png, 28, 28, 8, 8));  // outside the atlas
    atlas.LoadFrame(LoadChange(png, 0, 0, 0, 8));    // nothing asked
    atlas.LoadFrame(LoadChange("", 0, 0, 8, 8));     // no bytes
    // Only exception-level entries are kept; the zero-width change and the empty data add none, so
    // exactly two messages are expected, in the order of the calls.
    std::vector<std::string> exceptions;
    for (const auto& entry : log.Entries()) {
        if (entry.severity == LogSeverityException) {
            exceptions.push_back(entry.message);
        }
    }
    EXPECT_EQ(exceptions, (std::vector<std::string>{
                              "Failed to load image \"frame.png\". Reason: unknown image type.",
                              "Cannot upload the particle frame 'frame.png' at 28,28 into its atlas."}));
    const Image& pixels = DevicePixels(atlas);
    // Both corners stay empty, so no failed change wrote pixels.
    EXPECT_EQ(Pixel(pixels, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(pixels, 31, 31), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(MagicParticleAtlasTest, ManyQuadsGoToTheBatcherInRunsOfAtMost256Vertices) {
    MP_Atlas_WRAP atlas(renderer, 64, 64, "", "");
    // 100 quads of four corners give 400 vertices.
    for (int i = 0; i < 100; ++i) {
        atlas.DrawQuad(Quad(float(i), 0, 0, 0, 255, 255));
    }
    atlas.Flush();
    // A second Flush with nothing queued must not add a run.
    atlas.Flush();
    // The batcher is shared through the renderer's named objects under a key made from the atlas's
    // vertex format, so this finds the one the atlas used.
    auto* batcher = renderer->GetNamedObjects()->Find<PrimitiveBatcher>(
        SharedPrimitiveBatcher::GetKey(MP_Atlas_WRAP::kVertexFormat));
    ASSERT_NE(batcher, nullptr);
    auto& device = dynamic_cast<testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer());
    EXPECT_EQ(device.GetVertexFormat(), 11);
    EXPECT_EQ(device.GetVertexSize(), 24);
    std::vector<int> runs;
    for (const testing::RecordedLock& lock : device.GetLocks()) {
        runs.push_back(lock.count);
    }
    // The 400 vertices split into a full run of 256 and the remaining 144.
    EXPECT_EQ(runs, (std::vector<int>{256, 144}));
    const auto& draws = FlushDraws();
    // All runs still end in one recorded draw.
    ASSERT_EQ(draws.size(), 1u);
    const auto vertices = ReadVertices(draws[0]);
    ASSERT_EQ(vertices.size(), 400u);
    // Vertex 396 is the first corner of quad 99, which starts at x = 99; vertex 398 is its third
    // corner, at y = 0 + 10.
    EXPECT_FLOAT_EQ(vertices[396].x, 99.0f);
    EXPECT_FLOAT_EQ(vertices[398].y, 10.0f);
    EXPECT_FLOAT_EQ(vertices[398].z, 0.0f);
}

TEST_F(MagicParticleAtlasTest, IntenseParticlesAddNormalOnesBlend) {
    MP_Atlas_WRAP atlas(renderer, 64, 64, "", "");
    for (bool intense : {true, false}) {
        // Each Flush ends a run with the blend state of the current intense flag, so the two quads
        // give two draws.
        atlas.SetIntense(intense);
        atlas.DrawQuad(Quad(0, 0, 0, 0, 255, 255));
        atlas.Flush();
    }
    const auto& draws = FlushDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The intense and the normal draw must record different destination factors, and both blend by
    // source alpha.
    EXPECT_EQ(draws[0].state.destinationFactor, 1);
    EXPECT_EQ(draws[1].state.destinationFactor, 5);
    EXPECT_EQ(draws[0].state.sourceFactor, BlendSourceAlpha);
    EXPECT_EQ(draws[0].state.interpolation, 1);
}

TEST_F(MagicParticleAtlasTest, AnAtlasWithoutTextureDrawsNothing) {
    renderer = MakeRef<testing::RecordingRenderer>(window, testing::RecordingDevice{16});
    MP_Atlas_WRAP atlas(renderer, 64, 64, "", "");
    // This device gives the 64 x 64 atlas no texture.
    EXPECT_FALSE(atlas.GetTexture());
    atlas.DrawQuad(Quad(0, 0, 0, 0, 255, 255));
    atlas.Flush();
    // Quads queued without a texture are dropped rather than drawn.
    EXPECT_TRUE(FlushDraws().empty());
}

// The library hands over blue, green, red, alpha; the word the atlas makes of
// them lies in memory as red, green, blue, alpha, which is what the batcher
// takes and turns into the device's order.
TEST_F(MagicParticleAtlasTest, APureRedParticleIsRedInBothColourOrders) {
    const struct {
        int order;
        std::vector<uint8_t> bytes;
    } devices[] = {{kColorOrderRGBA, {255, 0, 0, 255}}, {kColorOrderBGRA, {0, 0, 255, 255}}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.order);
        testing::RecordingDevice limits;
        limits.vertexColorOrder = device.order;
        auto recorder = MakeRef<testing::RecordingRenderer>(window, limits);
        {
            // The atlas is scoped so that its quads are flushed and EndFrame runs while it still
            // lives; the draws are checked after it is gone.
            MP_Atlas_WRAP atlas(recorder, 64, 64, "", "");
            // Library bytes blue 0, green 0, red 255, that is, pure red.
            atlas.DrawQuad(Quad(0, 0, 0, 0, 255, 255));
            atlas.Flush();
            recorder->EndFrame();
        }
        ASSERT_EQ(recorder->draws.size(), 1u);
        for (const ParticleVertex& vertex : ReadVertices(recorder->draws[0])) {
            EXPECT_EQ(std::vector<uint8_t>(vertex.color, vertex.color + 4), device.bytes);
        }
    }
}

TEST_F(MagicParticleAtlasTest, OnlyTheOpenGLBackEndTakesTheGlobalAlphaIntoTheColour) {
    for (bool openGL : {false, true}) {
        RefCounterPtr<testing::RecordingRenderer> recorder =
            openGL ? RefCounterPtr<testing::RecordingRenderer>(MakeRef<OpenGLNamedRenderer>(window))
                   : MakeRef<testing::RecordingRenderer>(window);
        // A global alpha of one half on the renderer.
        recorder->SetAlpha(0.5f);
        {
            MP_Atlas_WRAP atlas(recorder, 64, 64, "", "");
            // Library bytes blue 10, green 20, red 30 and alpha 201.
            atlas.DrawQuad(Quad(0, 0, 10, 20, 30, 201));
            atlas.Flush();
            recorder->EndFrame();
        }
        ASSERT_EQ(recorder->draws.size(), 1u);
        const ParticleVertex vertex = ReadVertices(recorder->draws[0])[0];
        // Red, green and blue come out as 30, 20, 10 in the default order.
        EXPECT_EQ(vertex.color[0], 30);
        EXPECT_EQ(vertex.color[1], 20);
        EXPECT_EQ(vertex.color[2], 10);
        // Under the OpenGL name the alpha is 201 × 0.5 = 100.5, recorded as 100; other back ends
        // keep the library's 201.
        EXPECT_EQ(vertex.color[3], openGL ? 100 : 201);
    }
}

TEST_F(MagicParticleAtlasTest, TheFactoryServesOnlyTheFirstRenderer) {
    MP_Factory_WRAP factory;
    // With no renderer registered the factory cannot make an atlas and returns null.
    EXPECT_EQ(factory.CreateAtlas(64, 64, "", ""), nullptr);
    auto second = MakeRef<testing::RecordingRenderer>(window);
    factory.RegisterRenderer(renderer);
    factory.RegisterRenderer(second);
    factory.UnregisterRenderer(*renderer);
    ASSERT_EQ(factory.GetRenderers().size(), 1u);
    EXPECT_EQ(factory.GetRenderers()[0].Get(), renderer.Get());
    std::unique_ptr<MP_Atlas> atlas = factory.CreateAtlas(64, 64, "", "");
    ASSERT_NE(atlas, nullptr);
    // Asked for any renderer, the atlas returns itself, so every renderer draws through the same
    // atlas.
    EXPECT_EQ(atlas->GetAtlasForRenderer(*second), atlas.get());
    auto& wrap = dynamic_cast<MP_Atlas_WRAP&>(*atlas);
    // The atlas's texture belongs to the first registered renderer.
    EXPECT_EQ(&wrap.GetTexture()->GetRenderer(), renderer.Get());
    factory.DestroyAtlas(std::move(atlas));
    // CreatePlatform does not depend on the registered renderers.
    EXPECT_NE(factory.CreatePlatform(), nullptr);
}

TEST_F(MagicParticleAtlasTest, ThePlatformsTemporaryFolderIsPrivateAndGoesWithIt) {
    testing::TemporaryFolder storage;
    // The platform's folder goes under app/Temp of this location.
    ApplicationDataStorage::GetInstance()->SetLocation(storage.File("app"));
    std::string folder;
    {
        MP_Platform_WRAP platform;
        folder = platform.GetTemporaryFolder();
        ASSERT_FALSE(folder.empty());
        // Repeated calls give the same folder.
        EXPECT_EQ(platform.GetTemporaryFolder(), folder);
        EXPECT_EQ(std::filesystem::path(folder).parent_path(),
                  std::filesystem::path(storage.File("app/Temp")));
        struct stat info = {};
        // lstat does not follow symbolic links, so these checks see the folder itself: a real
        // directory with mode 0700, open only to its owner.
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        const std::string file = folder + "/mp0_1";
        EXPECT_FALSE(platform.FileExists(file));
        testing::WriteFileText(file, "state");
        EXPECT_TRUE(platform.FileExists(file));
        platform.DeleteFile(file);
        EXPECT_FALSE(platform.FileExists(file));
        // Deleting a file that is already gone is tolerated.
        platform.DeleteFile(file);
        // Left in the folder to show that the platform's end removes the folder with its contents.
        testing::WriteFileText(folder + "/mp1_2", "left behind");
    }
    // The private folder is gone, but app/Temp is kept.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::is_directory(storage.File("app/Temp")));
}

}  // namespace
}  // namespace kol
