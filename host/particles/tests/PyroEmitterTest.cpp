/*
 * Tests PyroEmitter against files built in memory with PyroBytes, loaded by a PyroLibrary whose
 * FakePyroDevice records the vertex buffers it is given and each draw call. The fixture's Load
 * writes one emitter "E" from the given layers, initialises the library on the device, loads the
 * file and creates the emitter. Step runs one frame as the front end does, Update before
 * MoveAndEmit. The tests cover birth rate and life, emission windows and looping, colour byte
 * order, quad geometry and scale, batching by blend mode, the cap of 8192 particles per emitter,
 * and the 32768 particles that emitters of one file share.
 */
#include "host/particles/PyroEmitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/particles/PyroException.h"
#include "host/particles/PyroLibrary.h"
#include "host/particles/testing/FakePyroHost.h"
#include "host/particles/testing/PyroBytes.h"

namespace host::particles {
namespace {

using testing::FakePyroDevice;
using testing::MemoryPyroInput;
using testing::PyroBytes;

// Mirrors the 28-byte vertex the library writes: position x, y, z, w, four colour bytes, then
// texture u, v; the assert ties it to the buffer's vertexSize.
struct ParticleVertex {
    float x, y, z, w;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 28);

// A layer of still particles of size 10 that live one second, emitted at the
// rate, in the colour, with the other given parts.
PyroBytes::Layer StillLayer(float rate, float red, float green, float blue, float alpha) {
    PyroBytes::Layer layer;
    // Only the pairs named in the comment above are set: 0 rate, 1 life, 4 size, 6 red and green,
    // 7 blue and alpha; the other pairs keep their defaults.
    layer.curvePairs.resize(11);
    layer.curvePairs[0] = PyroBytes::ConstantPair(rate, 0.0f);
    layer.curvePairs[1] = PyroBytes::ConstantPair(1.0f, 0.0f);
    layer.curvePairs[4] = PyroBytes::ConstantPair(10.0f, 0.0f);
    layer.curvePairs[6] = PyroBytes::ConstantPair(red, green);
    layer.curvePairs[7] = PyroBytes::ConstantPair(blue, alpha);
    return layer;
}

class PyroEmitterTest : public ::testing::Test {
protected:
    void Load(const std::vector<PyroBytes::Layer>& layers, FakePyroDevice& device) {
        std::vector<std::string> records;
        for (const PyroBytes::Layer& layer : layers) {
            records.push_back(PyroBytes::LayerRecord(layer));
        }
        PyroBytes bytes;
        bytes.Header().EmptyScene().Count(0).Count(1).Emitter("E", records).Trailer();
        library.Init(device);
        MemoryPyroInput input(bytes.bytes);
        // The old emitter is dropped before file is reassigned, since assigning first would
        // destroy its file while it still lives.
        emitter.reset();  // an emitter never outlives its file
        file = library.LoadFile(input);
        emitter = library.CreateEmitter(*file, "E");
    }

    // One step of the front end: advance, move, emit.
    void Step(float time, float dt, float x = 0.0f, float y = 0.0f) {
        emitter->Update(time, dt);
        emitter->MoveAndEmit(x, y, 0.0f, time, dt, true);
    }

    static std::vector<ParticleVertex> Vertices(const FakePyroDevice::Draw& draw) {
        // The draw's bytes are cut into 28-byte vertices and copied out rather than cast, so
        // alignment and aliasing rules hold.
        std::vector<ParticleVertex> vertices(draw.vertices.size() / sizeof(ParticleVertex));
        std::memcpy(vertices.data(), draw.vertices.data(), draw.vertices.size());
        return vertices;
    }

    // 512 matches the largest batch in the draws below, and 512 quads of four vertices give the
    // 2048-vertex buffer.
    PyroLibrary library{512};
    std::unique_ptr<PyroFile> file;
    std::unique_ptr<PyroEmitter> emitter;
};

TEST_F(PyroEmitterTest, TheLibraryDrawsFromOneBufferOf2048Vertices) {
    FakePyroDevice device;
    Load({}, device);
    ASSERT_EQ(device.buffers.size(), 1u);
    EXPECT_EQ(device.buffers[0]->vertexCount, 2048);
    EXPECT_EQ(device.buffers[0]->vertexSize, 28);
    EXPECT_EQ(device.buffers[0]->formatFlags, 0x1000Du);
    // An unknown emitter name must throw PyroException with this message rather than return null.
    try {
        library.CreateEmitter(*file, "F");
        ADD_FAILURE() << "created";
    } catch (const PyroException& failure) {
        EXPECT_STREQ(failure.what(), "Unable to find Pyro emitter 'F'");
    }
}

TEST_F(PyroEmitterTest, ParticlesAreBornAtTheRateAndLiveTheirLife) {
    FakePyroDevice device;
    Load({StillLayer(10.0f, 1, 1, 1, 1)}, device);
    EXPECT_FALSE(emitter->HasParticles());
    // Rate 10 for 0.5 s gives 5; the next step ages those to 0.5 s and adds 5 more.
    Step(0.0f, 0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    Step(0.5f, 0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), 10);
    // The first five reach 0.5 + 0.6 = 1.1 s, past their 1 s life, while the later five are only
    // 0.6 s old.
    emitter->Update(1.0f, 0.6f);  // the first five reach the end of their life
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    // With false as its last argument MoveAndEmit emits nothing, so the count stays at 5.
    emitter->MoveAndEmit(0, 0, 0, 1.6f, 0.5f, false);
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    emitter->KillParticles();
    EXPECT_FALSE(emitter->HasParticles());
}

TEST_F(PyroEmitterTest, ALayerEmitsInItsWindowUnlessItLoops) {
    PyroBytes::Layer once = StillLayer(10.0f, 1, 1, 1, 1);
    once.startTime = 1.0f;
    once.emitLength = 1.0f;
    PyroBytes::Layer looping = once;
    looping.flagBits = 2;
    // The window runs from 1 s for 1 s: nothing at 0, five at 1; at 2.5 only the looping layer,
    // flag bit 2, emits again. Killing first makes that count come from new births alone.
    for (const bool loops : {false, true}) {
        FakePyroDevice device;
        Load({loops ? looping : once}, device);
        EXPECT_EQ(emitter->HasLoopingLayer(), loops);
        Step(0.0f, 0.5f);
        EXPECT_EQ(emitter->GetParticleCount(), 0);
        Step(1.0f, 0.5f);
        EXPECT_EQ(emitter->GetParticleCount(), 5);
        emitter->KillParticles();
        Step(2.5f, 0.5f);
        EXPECT_EQ(emitter->GetParticleCount(), loops ? 5 : 0);
    }
}

TEST_F(PyroEmitterTest, APureRedParticleIsRedInEitherColourOrder) {
    for (const int order : {kPyroColorOrderRGBA, kPyroColorOrderBGRA}) {
        FakePyroDevice device(order);
        Load({StillLayer(1.0f, 1, 0, 0, 1)}, device);
        Step(0.0f, 1.0f, 30.0f, 40.0f);
        emitter->Render();
        ASSERT_EQ(device.draws.size(), 1u);
        const std::vector<ParticleVertex> vertices = Vertices(device.draws[0]);
        ASSERT_EQ(vertices.size(), 4u);
        // Channels 1, 0, 0, 1 become bytes 255, 0, 0, 255 for an RGBA device, and the BGRA device
        // gets blue first, 0, 0, 255, 255.
        const uint8_t red[4] = {255, 0, 0, 255};
        const uint8_t blue_green_red[4] = {0, 0, 255, 255};
        EXPECT_EQ(std::memcmp(vertices[0].color, order == kPyroColorOrderRGBA ? red : blue_green_red, 4), 0)
            << order;
    }
}

TEST_F(PyroEmitterTest, AQuadIsTheParticlesSizeAroundItsPlaceTimesTheScale) {
    FakePyroDevice device;
    Load({StillLayer(1.0f, 1, 1, 1, 1)}, device);
    Step(0.0f, 1.0f, 30.0f, 40.0f);
    emitter->SetScale(2.0f);
    emitter->Render();
    ASSERT_EQ(device.draws.size(), 1u);
    const std::vector<ParticleVertex> v = Vertices(device.draws[0]);
    // Scale 2 doubles both place and size: the centre (30, 40) becomes (60, 80) and size 10
    // becomes 20, so corners run 50 to 70 and 70 to 90, in order top-left, top-right,
    // bottom-right, bottom-left with u, v 0 or 1.
    const float expected[4][4] = {{50, 70, 0, 0}, {70, 70, 1, 0}, {70, 90, 1, 1}, {50, 90, 0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].x, expected[k][0], 1e-3) << k;
        EXPECT_NEAR(v[k].y, expected[k][1], 1e-3) << k;
        EXPECT_EQ(v[k].u, expected[k][2]) << k;
        EXPECT_EQ(v[k].v, expected[k][3]) << k;
        EXPECT_EQ(v[k].w, 1.0f);
    }
}

TEST_F(PyroEmitterTest, QuadsGoOutInBatchesWithTheLayersBlending) {
    PyroBytes::Layer intense = StillLayer(600.0f, 1, 1, 1, 1);
    intense.additive = true;
    FakePyroDevice device;
    Load({intense, StillLayer(1.0f, 1, 1, 1, 1)}, device);
    Step(0.0f, 1.0f);
    emitter->Render();
    // 600 additive quads split into 512 and 88, drawn with destination One; the normal layer's
    // single quad follows, with destination OneMinusSourceAlpha.
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[0].quadCount, 512);
    EXPECT_EQ(device.draws[1].quadCount, 88);
    EXPECT_EQ(device.draws[2].quadCount, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(device.draws[i].blending);
        EXPECT_EQ(device.draws[i].source, kPyroBlendSourceAlpha);
        EXPECT_EQ(device.draws[i].destination, i < 2 ? kPyroBlendOne : kPyroBlendOneMinusSourceAlpha);
        EXPECT_EQ(device.draws[i].texture, nullptr);
    }
}

TEST_F(PyroEmitterTest, AnEmitterKeepsAtMost8192ParticlesOverAllItsLayers) {
    FakePyroDevice device;
    // Each layer alone would fill the emitter in its first step.
    Load({StillLayer(512000.0f, 1, 1, 1, 1), StillLayer(512000.0f, 1, 1, 1, 1)}, device);
    // Each layer asks for 256000 in 0.5 s, but the two together stop at 8192.
    Step(0.0f, 0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), 8192);
    Step(0.5f, 0.25f);
    EXPECT_EQ(emitter->GetParticleCount(), 8192);
    // Every particle is then at least 0.25 + 0.8 = 1.05 s old, so all die.
    emitter->Update(0.75f, 0.8f);  // the particles reach the end of their life
    EXPECT_FALSE(emitter->HasParticles());
    // 512000 a second over 1/128 s is 4000 per layer, 8000 in all, under the cap.
    emitter->MoveAndEmit(0, 0, 0, 1.55f, 1.0f / 128, true);
    EXPECT_EQ(emitter->GetParticleCount(), 2 * 4000);
}

TEST_F(PyroEmitterTest, TheEmittersOfOneFileShare32768Particles) {
    FakePyroDevice device;
    Load({StillLayer(512000.0f, 1, 1, 1, 1)}, device);
    std::vector<std::unique_ptr<PyroEmitter>> others;
    for (int i = 0; i < 4; ++i) {
        others.push_back(library.CreateEmitter(*file, "E"));
        others.back()->MoveAndEmit(0, 0, 0, 0.0f, 0.5f, true);
        EXPECT_EQ(others.back()->GetParticleCount(), 8192) << i;
    }
    Step(0.0f, 0.5f);
    // Four emitters of 8192 fill the 32768 the file shares, so the fifth gets none.
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    // Room comes back when particles die, are killed or their emitter goes.
    others[0]->Update(0.5f, 2.0f);
    others[1]->KillParticles();
    others.pop_back();
    // Aging, killing and destroying free three emitters' worth of particles; the main one again
    // stops at its own 8192.
    Step(0.5f, 0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), 8192);
    // Only others[2] and the main emitter still hold particles, 16384 in all, so two new emitters
    // fill the pool and the third gets none.
    for (const int expected : {8192, 8192, 0}) {
        others.push_back(library.CreateEmitter(*file, "E"));
        others.back()->MoveAndEmit(0, 0, 0, 0.0f, 0.5f, true);
        EXPECT_EQ(others.back()->GetParticleCount(), expected);
    }
}

TEST_F(PyroEmitterTest, TwoEmittersOfOneDefinitionRunApart) {
    FakePyroDevice device;
    Load({StillLayer(10.0f, 1, 1, 1, 1)}, device);
    // Stepping one emitter must not emit for another created from the same definition.
    const std::unique_ptr<PyroEmitter> other = library.CreateEmitter(*file, "E");
    Step(0.0f, 0.5f);
    EXPECT_EQ(emitter->GetParticleCount(), 5);
    EXPECT_EQ(other->GetParticleCount(), 0);
}

}  // namespace
}  // namespace host::particles
