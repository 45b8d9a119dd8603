/*
 * Tests the Pyro particle back end against a RecordingRenderer. Each test runs once for a device
 * that takes vertex colours red first and once for one that takes them blue first. Effect files
 * are built in memory with PyroBytes: emitter "A" has one still layer, "B" has none, and shape
 * records can be added. Each file is loaded through PyroParticleEffectsFile, emitters are created,
 * updated and rendered, and the recorded draws are read back as 24-byte EngineVertex records. The
 * tests check colour byte order, quad positions, batching through one shared buffer, blend codes,
 * the shared library's lifetime, per-emitter placement, exact-count emission, effects that play
 * until their particles are gone, name lookup, shape textures and copying.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/media/DisabledParticleEffectsFile.h"
#include "engine/media/PyroDeviceImpl.h"
#include "engine/media/PyroLibrary.h"
#include "engine/media/PyroParticleEffectsFile.h"
#include "engine/media/PyroParticleEmitter.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "host/particles/testing/PyroBytes.h"
#include "host/particles/testing/StoredPng.h"

namespace kol {
namespace {

using host::particles::testing::PyroBytes;
using host::particles::testing::StoredPng;
using testing::ThrownMessage;

// An engine particle vertex: position, colour, texture coordinates.
struct EngineVertex {
    float x, y, z;
    uint8_t color[4];
    float u, v;
};
// Vertices are copied out of recorded draws byte for byte, so this layout must stay exactly 24
// bytes.
static_assert(sizeof(EngineVertex) == 24);

// A layer of still particles of size 10 that live one second, emitted at the rate in the colour.
PyroBytes::Layer StillLayer(float rate, float red, float green, float blue) {
    PyroBytes::Layer layer;
    layer.curvePairs.resize(11);
    layer.curvePairs[0] = PyroBytes::ConstantPair(rate, 0.0f);
    layer.curvePairs[1] = PyroBytes::ConstantPair(1.0f, 0.0f);
    layer.curvePairs[4] = PyroBytes::ConstantPair(10.0f, 0.0f);
    // The colour fills two pairs: red with green, then blue with an alpha of 1. A pure red layer
    // is expected to reach the device as 255, 0, 0, 255 in red-first order.
    layer.curvePairs[6] = PyroBytes::ConstantPair(red, green);
    layer.curvePairs[7] = PyroBytes::ConstantPair(blue, 1.0f);
    return layer;
}

// A file of emitters "A" (one still layer) and "B" (no layers), with the shapes given as records.
std::string EffectFile(const PyroBytes::Layer& layer, const std::string& shapes = {},
                       uint32_t shapeCount = 0) {
    PyroBytes file;
    // The shape count comes first, then the shape records, then the emitter count of two.
    file.Header().EmptyScene().Count(shapeCount).Bytes(shapes).Count(2);
    file.Emitter("A", {PyroBytes::LayerRecord(layer)}).Emitter("B").Trailer();
    return file.bytes;
}

std::string Shape(uint32_t id, const std::string& frame) {
    PyroBytes out;
    // The record count is one, then the name, the id, and the frame's length and bytes, followed
    // by fixed fields.
    out.Count(1).String("shape").Word(id).Count(static_cast<uint32_t>(frame.size())).Bytes(frame).Words(2);
    out.Words(2).Byte(0).Byte(0);
    return out.bytes;
}

class PyroParticleTest : public ::testing::TestWithParam<int> {
protected:
    // The renderer's device is given the parameter as its vertex colour order, so every test runs
    // for both orders.
    PyroParticleTest() : renderer(MakeRef<testing::RecordingRenderer>(window, Device(GetParam()))) {}

    static testing::RecordingDevice Device(int colorOrder) {
        testing::RecordingDevice device;
        device.vertexColorOrder = colorOrder;
        return device;
    }

    RefCounterPtr<PyroParticleEffectsFile> Load(const std::string& bytes,
                                                const std::string& name = "fx/a.pyro") {
        const RefCounterPtr<InputRandomAccessStream> stream =
            MakeRef<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()), name);
        return MakeRef<PyroParticleEffectsFile>(renderer->GetReference(), stream);
    }

    static RefCounterPtr<ParticleEmitter> Create(ParticleEffectsFile& file, const std::string& name) {
        RefCounterPtr<ParticleEmitter> emitter;
        file.CreateEmitterByName(name, emitter);
        return emitter;
    }

    std::vector<EngineVertex> DrawnVertices(size_t draw) const {
        const testing::RecordedDraw& recorded = renderer->draws.at(draw);
        std::vector<EngineVertex> vertices(recorded.vertices.size() / sizeof(EngineVertex));
        std::memcpy(vertices.data(), recorded.vertices.data(), recorded.vertices.size());
        return vertices;
    }

    bool HasLibraryEntry() const {
        // The shared library is registered in the renderer's named objects.
        return renderer->GetNamedObjects()->Find<impl::PyroLibrary>(impl::PyroLibrary::kNamedObject) !=
               nullptr;
    }

    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer;
};

// Every test in this suite runs once for each colour order.
INSTANTIATE_TEST_SUITE_P(ColorOrders, PyroParticleTest, ::testing::Values(kColorOrderRGBA, kColorOrderBGRA));

TEST_P(PyroParticleTest, APureRedParticleIsRedForTheDevice) {
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(StillLayer(1.0f, 1.0f, 0.0f, 0.0f)));
    const RefCounterPtr<ParticleEmitter> emitter = Create(*file, "A");
    emitter->GetPlacement().positions[0] = {100.0f, 50.0f};
    emitter->Update(1.0f);
    emitter->RenderParticles();
    ASSERT_EQ(renderer->draws.size(), 1u);
    const std::vector<EngineVertex> vertices = DrawnVertices(0);
    // A rate of 1 over one second gives one particle, drawn as a four-vertex quad.
    ASSERT_EQ(vertices.size(), 4u);
    // The device's own byte order: red first for RGBA, blue first for BGRA.
    const uint8_t expected[4] = {GetParam() == kColorOrderRGBA ? uint8_t{255} : uint8_t{0}, 0,
                                 GetParam() == kColorOrderRGBA ? uint8_t{0} : uint8_t{255}, 255};
    for (const EngineVertex& vertex : vertices) {
        EXPECT_EQ(std::memcmp(vertex.color, expected, 4), 0);
    }
    // A size of 10 puts the quad's corners 5 away from the position (100, 50): 95, 45 to 105, 55.
    EXPECT_NEAR(vertices[0].x, 95.0f, 1e-3);
    EXPECT_NEAR(vertices[0].y, 45.0f, 1e-3);
    EXPECT_NEAR(vertices[2].x, 105.0f, 1e-3);
    EXPECT_NEAR(vertices[2].y, 55.0f, 1e-3);
}

TEST_P(PyroParticleTest, ParticlesAreDrawnFromOneBufferOfEngineVertices) {
    // The test pins the mapping from the library's format codes to engine vertex flags and sizes.
    // Two of the codes give the 24-byte layout read here.
    EXPECT_EQ(impl::GetPyroEngineVertexFormat(0x1000D).formatFlags, 11);
    EXPECT_EQ(impl::GetPyroEngineVertexFormat(0x1000D).vertexSize, 24);
    EXPECT_EQ(impl::GetPyroEngineVertexFormat(0x10009).vertexSize, 24);
    EXPECT_EQ(impl::GetPyroEngineVertexFormat(0x3001D).formatFlags, 31);
    EXPECT_EQ(impl::GetPyroEngineVertexFormat(0x3001D).vertexSize, 44);

    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(StillLayer(600.0f, 1, 1, 1)));
    const RefCounterPtr<ParticleEmitter> emitter = Create(*file, "A");
    emitter->Update(1.0f);
    emitter->RenderParticles();
    // A rate of 600 over one second gives 600 particles. At 2048 vertices per draw, that is 512
    // particles and then 600 − 512 = 88, both drawn from the same buffer.
    ASSERT_EQ(renderer->draws.size(), 2u);
    const PrimitiveRenderer& buffer = *renderer->draws[0].primitiveRenderer;
    EXPECT_EQ(buffer.GetCapacity(), 2048);
    EXPECT_EQ(buffer.GetVertexSize(), 24);
    EXPECT_EQ(buffer.GetVertexFormat(), 11);
    EXPECT_EQ(renderer->draws[0].count, 2048);
    EXPECT_EQ(renderer->draws[1].count, 88 * 4);
    EXPECT_EQ(renderer->draws[1].primitiveRenderer, &buffer);
    EXPECT_EQ(renderer->draws[0].state.destinationFactor, BlendOneMinusSourceAlpha);
}

TEST_P(PyroParticleTest, TheDeviceKeepsTheEngineBlendCodes) {
    impl::PyroDeviceImpl device(renderer->GetReference());
    // Codes 1 to 10 pass through and anything else becomes 0. For example, code -1 pairs with 12,
    // and both become 0; code 3 pairs with 8, and both are kept.
    for (int code = -1; code <= 12; ++code) {
        device.SetBlendFactors(code, 11 - code);
        const bool kept = code >= 1 && code <= 10;
        const bool otherKept = 11 - code >= 1 && 11 - code <= 10;
        EXPECT_EQ(device.GetRenderState().sourceFactor, kept ? code : 0) << code;
        EXPECT_EQ(device.GetRenderState().destinationFactor, otherKept ? 11 - code : 0) << code;
    }
    device.SetRenderState(0, 0);
    EXPECT_EQ(device.GetRenderState().blendOperation, kBlendOff);
    device.SetRenderState(0, 1);
    EXPECT_EQ(device.GetRenderState().blendOperation, kBlendAdd);
    // The library's colour order flag is 1 for a red-first device and 0 for a blue-first one.
    EXPECT_EQ(device.GetColorOrder(), GetParam() == kColorOrderRGBA ? 1 : 0);
}

TEST_P(PyroParticleTest, TheLibraryLivesWithItsLastFile) {
    RefCounterPtr<PyroParticleEffectsFile> first = Load(EffectFile({}));
    RefCounterPtr<PyroParticleEffectsFile> second = Load(EffectFile({}));
    EXPECT_EQ(&first->GetLibrary(), &second->GetLibrary());
    first = nullptr;
    // The library entry stays while any file that uses it is alive and goes with the last one.
    EXPECT_TRUE(HasLibraryEntry());
    second = nullptr;
    EXPECT_FALSE(HasLibraryEntry());

    EXPECT_EQ(ThrownMessage([&] { Load(EffectFile({}).substr(0, 10)); }),
              "Archive serialization error: Cannot read 4 bytes, 2 readed");
    // A load that fails partway must not leave a library entry behind.
    EXPECT_FALSE(HasLibraryEntry());
}

TEST_P(PyroParticleTest, EmittersOfOneNameMoveApart) {
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(StillLayer(1.0f, 1, 1, 1)));
    const RefCounterPtr<ParticleEmitter> left = Create(*file, "A");
    const RefCounterPtr<ParticleEmitter> right = Create(*file, "A");
    left->GetPlacement().positions[0] = {10.0f, 10.0f};
    right->GetPlacement().translations[2] = {200.0f, 10.0f};
    left->Update(1.0f);
    right->Update(1.0f);
    left->RenderParticles();
    right->RenderParticles();
    ASSERT_EQ(renderer->draws.size(), 2u);
    // The left emitter's position at x 10 and the right emitter's translation at x 200 each put
    // their quad's left edge 5 lower.
    EXPECT_NEAR(DrawnVertices(0)[0].x, 5.0f, 1e-3);
    EXPECT_NEAR(DrawnVertices(1)[0].x, 195.0f, 1e-3);

    RefCounterPtr<ParticleEmitter> copy;
    file->CreateEmitter(*left, copy);
    EXPECT_EQ(copy->GetName(), "A");
    // The copy starts with no particles, while the source keeps its one.
    EXPECT_EQ(static_cast<PyroParticleEmitter&>(*copy).GetParticleCount(), 0);
    EXPECT_EQ(static_cast<PyroParticleEmitter&>(*left).GetParticleCount(), 1);
}

TEST_P(PyroParticleTest, AnExactCountEmitterStandsStillWithEmissionOff) {
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(StillLayer(2.0f, 1, 1, 1)));
    const RefCounterPtr<ParticleEmitter> emitter = Create(*file, "A");
    const RefCounterPtr<SettingsNode> settings(new SettingsNode(
        {kol::testing::ParseXml("<E><ExactParticleCountEmitter>true</ExactParticleCountEmitter></E>")},
        nullptr));
    // The setting is read from a settings node built from an inline XML element.
    emitter->ReadSettings(*settings);
    auto& pyro = static_cast<PyroParticleEmitter&>(*emitter);
    emitter->Update(0.5f);
    EXPECT_EQ(pyro.GetParticleCount(), 1);
    emitter->SetEmitting(false);
    EXPECT_FALSE(emitter->IsPlaying());
    for (int i = 0; i < 4; ++i) {
        emitter->Update(0.5f);  // would end the particle's life if it ran
    }
    // With emission off, two more seconds do not end the particle's one-second life, so the
    // particle is held still.
    EXPECT_EQ(pyro.GetParticleCount(), 1);
    emitter->RenderParticles();
    // A stopped emitter draws nothing, even with a particle alive.
    EXPECT_TRUE(renderer->draws.empty());
    emitter->SetEmitting(true);
    EXPECT_TRUE(emitter->IsPlaying());
    emitter->RenderParticles();
    EXPECT_EQ(renderer->draws.size(), 1u);
}

TEST_P(PyroParticleTest, AnEffectPlaysUntilItsParticlesHaveComeAndGone) {
    PyroBytes::Layer burst = StillLayer(4.0f, 1, 1, 1);
    burst.startTime = 1.0f;
    burst.emitLength = 0.5f;
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(burst));
    const RefCounterPtr<ParticleEmitter> emitter = Create(*file, "A");
    emitter->SetRestartDelay(0.0f);
    emitter->Update(0.5f);
    // The burst starts at 1.0 and emits until 1.5. Each particle lives one second, so the last
    // ones are gone by about 2.5.
    EXPECT_TRUE(emitter->IsPlaying());  // no particles yet, but none have been shown either
    emitter->Update(0.5f);
    emitter->Update(0.5f);
    EXPECT_TRUE(emitter->IsPlaying());
    int restarts = 0;
    for (int i = 0; i < 8 && restarts == 0; ++i) {
        emitter->Update(0.5f);
        // A restart is seen as elapsed time falling back to 0. The loop stops at the first one or
        // after eight steps.
        restarts += emitter->GetElapsedTime() == 0.0f ? 1 : 0;
    }
    EXPECT_EQ(restarts, 1);  // the idle restart came once the particles were gone
}

TEST_P(PyroParticleTest, EmitterNamesOutsideTheFileAreEmpty) {
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile({}));
    EXPECT_EQ(file->GetEmitterCount(), 2);
    EXPECT_EQ(file->GetEmitterName(0), "A");
    EXPECT_EQ(file->GetEmitterName(1), "B");
    // Indices outside 0..count-1 give an empty name rather than an error.
    EXPECT_EQ(file->GetEmitterName(-1), "");
    EXPECT_EQ(file->GetEmitterName(2), "");
    RefCounterPtr<ParticleEmitter> emitter;
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitterByName("C", emitter); }),
              "Unable to find Pyro emitter 'C'");
}

TEST_P(PyroParticleTest, ShapeImagesBecomeTexturesUnlessTheyCannotBeDecoded) {
    PyroBytes::Layer layer = StillLayer(1.0f, 1, 1, 1);
    layer.hasShape = true;
    // The layer's shape id 3 matches the id given to both shape records below.
    layer.shapeId = 3;
    const std::string decodable = Shape(3, StoredPng(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 128}}));
    const std::string broken = Shape(3, "not an image");
    for (const std::string* shape : {&decodable, &broken}) {
        // Draws are cleared for each case, so index 0 is always this case's single draw.
        renderer->draws.clear();
        const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile(layer, *shape, 1));
        const RefCounterPtr<ParticleEmitter> emitter = Create(*file, "A");
        emitter->Update(1.0f);
        emitter->RenderParticles();
        ASSERT_EQ(renderer->draws.size(), 1u);
        const Texture* texture = renderer->draws[0].texture0;
        if (shape == &broken) {
            // An image that cannot be decoded still draws, just without a texture.
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetPieceSize(0), (IntSize{2, 1}));
        RefCounterPtr<Image> pixels;
        ASSERT_TRUE(const_cast<Texture*>(texture)->GetTextureImage(0, pixels, {}));
        // The texture's pixels are the stored RGBA bytes unchanged, including the 128 alpha of the
        // green pixel.
        const uint8_t expected[8] = {255, 0, 0, 255, 0, 255, 0, 128};
        EXPECT_EQ(std::memcmp(pixels->GetPixels(), expected, 8), 0);
    }
}

TEST_P(PyroParticleTest, CopiesAreNewEmittersOfTheSourcesEffect) {
    const RefCounterPtr<PyroParticleEffectsFile> file = Load(EffectFile({}));
    const RefCounterPtr<PyroParticleEffectsFile> other = Load(EffectFile({}));
    const RefCounterPtr<ParticleEmitter> emitter = Create(*other, "B");
    emitter->SetScale(3.0f);
    RefCounterPtr<ParticleEmitter> copy;
    file->CreateEmitter(*emitter, copy);
    EXPECT_FLOAT_EQ(copy->GetScale(), 3.0f);
    EXPECT_EQ(copy->GetName(), "B");
    // The copy belongs to the source emitter's file, not to the file asked to make it.
    EXPECT_EQ(&copy->GetFile(), other.Get());

    const RefCounterPtr<ParticleEffectsFile> disabled =
        MakeRef<DisabledParticleEffectsFile>(renderer->GetReference());
    const RefCounterPtr<ParticleEmitter> foreign = Create(*disabled, "B");
    // An emitter from a disabled file is refused even though its name matches one in this file.
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitter(*foreign, copy); }),
              "Invalid argument. Function PyroParticleEffectsFile::CreateEmitter.");
}

}  // namespace
}  // namespace kol
