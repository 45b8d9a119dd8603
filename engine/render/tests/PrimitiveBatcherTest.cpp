/*
 * Tests how PrimitiveBatcher gathers vertex runs into a shared vertex buffer and issues one draw
 * for each run of equal PrimitiveState. A batch is drawn when the state changes, when the
 * 4096-vertex buffer fills, when another primitive renderer draws, when the renderer changes
 * alpha, origin or projection, at the end of the frame, or when the batcher is released.
 * RecordingRenderer keeps each draw with its vertices and state, and the primitive renderer
 * beneath the batcher keeps each buffer lock. SharedPrimitiveBatcher hands out one batcher per
 * vertex format, found by name in the renderer's named objects while any handle lives.
 */
#include "engine/render/PrimitiveBatcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::kTexturedVertexFormat;
using testing::MakeQuad;
using testing::ReadTexturedVertices;
using testing::RecordedDraw;
using testing::RecordedLock;
using testing::RecordingDevice;
using testing::RecordingPrimitiveRenderer;
using testing::RecordingRenderer;
using testing::TestWindow;
using testing::TexturedVertex;

class PrimitiveBatcherTest : public ::testing::Test {
protected:
    // The device is a parameter so that a subclass can pick its vertex colour order; every batcher
    // here writes 24-byte vertices of the textured format.
    explicit PrimitiveBatcherTest(const RecordingDevice& device = {})
        : renderer(MakeRef<RecordingRenderer>(window, device)),
          batcher(MakeRef<PrimitiveBatcher>(renderer, 24, kTexturedVertexFormat)) {}

    RefCounterPtr<Texture> MakeTexture() {
        RefCounterPtr<Texture> texture;
        // Each call gives a new 8x8 texture, so two states holding different ones never compare
        // equal.
        renderer->GetGraphicFactory().CreateEmptyTexture(0, {8, 8}, RGBA8888, texture);
        return texture;
    }

    // A quad at x = left, one unit wide.
    void DrawQuad(PrimitiveBatcher& target, float left, const PrimitiveState& state) {
        auto quad = MakeQuad(left, 0, left + 1, 1, state.color);
        target.Draw(quad.data(), 0, 4, state);
    }
    void DrawQuad(float left, const PrimitiveState& state = {}) { DrawQuad(*batcher, left, state); }

    // The left edge of every quad of a draw.
    static std::vector<float> QuadLefts(const RecordedDraw& draw) {
        std::vector<float> lefts;
        const std::vector<TexturedVertex> vertices = ReadTexturedVertices(draw.vertices);
        // Quads take four vertices each, and the first vertex of each carries the quad's left
        // edge.
        for (size_t i = 0; i < vertices.size(); i += 4) {
            lefts.push_back(vertices[i].x);
        }
        return lefts;
    }

    const std::vector<RecordedLock>& Locks() const {
        // One entry per written range: its start, its count, and whether it was a no-overwrite
        // lock.
        return static_cast<RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).GetLocks();
    }

    RefCounterPtr<TestWindow> window = MakeRef<TestWindow>();
    RefCounterPtr<RecordingRenderer> renderer;
    RefCounterPtr<PrimitiveBatcher> batcher;
};

TEST_F(PrimitiveBatcherTest, CollectsQuadsOfOneStateIntoOneDraw) {
    DrawQuad(0);
    DrawQuad(1);
    DrawQuad(2);
    // Queued quads stay in the buffer; nothing is drawn until a flush such as the end of the
    // frame.
    EXPECT_TRUE(renderer->draws.empty());
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(renderer->draws[0].first, 0);
    EXPECT_EQ(renderer->draws[0].count, 12);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{0, 1, 2}));
    // Three queued quads cost one draw call in the profiler's statistics.
    EXPECT_EQ(renderer->GetProfiler().GetStatistics().drawCalls, 1);
    // The buffer is written with no-overwrite locks after its first range.
    EXPECT_EQ(Locks(), (std::vector<RecordedLock>{{0, 4, false}, {4, 4, true}, {8, 4, true}}));
}

TEST_F(PrimitiveBatcherTest, DrawsALongRunInChunksOfTheBuffer) {
    std::vector<TexturedVertex> vertices(10000);
    batcher->Draw(vertices.data(), 0, 10000, PrimitiveState{});
    renderer->EndFrame();
    // 10000 vertices do not fit the 4096-vertex buffer, so they go in chunks of 4096, 4096 and
    // 10000 - 8192 = 1808, each written from position 0.
    ASSERT_EQ(renderer->draws.size(), 3u);
    EXPECT_EQ(renderer->draws[0].count, 4096);
    EXPECT_EQ(renderer->draws[1].count, 4096);
    EXPECT_EQ(renderer->draws[2].count, 1808);
    for (const RecordedDraw& draw : renderer->draws) {
        EXPECT_EQ(draw.first, 0);
    }
}

TEST_F(PrimitiveBatcherTest, StartsAtTheFirstGivenVertex) {
    std::vector<TexturedVertex> vertices;
    for (float left : {10.0f, 20.0f, 30.0f}) {
        const auto quad = MakeQuad(left, 0, left + 1, 1);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
    }
    // first 4 and count 8 skip the quad at 10 and take the next two.
    batcher->Draw(vertices.data(), 4, 8, PrimitiveState{});
    batcher->Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{20, 30}));
}

TEST_F(PrimitiveBatcherTest, AppliesScaleToTheVerticesSoScaledQuadsShareADraw) {
    PrimitiveState scaled;
    scaled.scaleX = 2.0f;
    scaled.scaleY = 3.0f;
    scaled.scaleCenterX = 1.0f;
    DrawQuad(1, scaled);
    DrawQuad(5);
    batcher->Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    const std::vector<TexturedVertex> vertices = ReadTexturedVertices(renderer->draws[0].vertices);
    EXPECT_FLOAT_EQ(vertices[2].x, 3.0f);  // 1 + (2 - 1) x 2
    // The top edge at 1 scales about a centre of 0 by 3: 0 + 1 x 3 = 3.
    EXPECT_FLOAT_EQ(vertices[2].y, 3.0f);
    EXPECT_FLOAT_EQ(vertices[6].x, 6.0f);
    // The recorded state keeps a scale of 1, which lets the unscaled quad join the same draw.
    EXPECT_EQ(renderer->draws[0].state.scaleX, 1.0f);
    EXPECT_EQ(renderer->draws[0].state.scaleY, 1.0f);
}

TEST_F(PrimitiveBatcherTest, ARotatedQuadSplitsTheBatchAndIsDrawnAlone) {
    PrimitiveState rotated;
    rotated.rotation = 10.0f;
    DrawQuad(0);
    // Rotation stays in the state rather than in the vertices, so the rotated quad closes the
    // batch before it and is drawn on its own.
    DrawQuad(1, rotated);
    DrawQuad(2);
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 3u);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{0}));
    EXPECT_EQ(QuadLefts(renderer->draws[1]), (std::vector<float>{1}));
    EXPECT_EQ(renderer->draws[1].state.rotation, 10.0f);
    EXPECT_EQ(QuadLefts(renderer->draws[2]), (std::vector<float>{2}));
}

TEST_F(PrimitiveBatcherTest, ADifferentStateStartsANewBatch) {
    PrimitiveState first;
    first.texture0 = MakeTexture();
    PrimitiveState second;
    second.texture0 = MakeTexture();
    DrawQuad(0, first);
    // The new texture closes the first batch; the two quads of the second state then share one
    // draw.
    DrawQuad(1, second);
    DrawQuad(2, second);
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].texture0, first.texture0.Get());
    EXPECT_EQ(renderer->draws[1].texture0, second.texture0.Get());
    EXPECT_EQ(QuadLefts(renderer->draws[1]), (std::vector<float>{1, 2}));
}

TEST_F(PrimitiveBatcherTest, AQuadThatFillsTheBufferOverKeepsTheBatchsState) {
    PrimitiveState textured;
    textured.texture0 = MakeTexture();
    // 1025 quads: the last one no longer fits into the buffer of 4096 vertices.
    for (int i = 0; i < 1025; ++i) {
        // 1024 quads fill the buffer exactly; the 1025th flushes them and starts the next batch at
        // position 0 with the same texture.
        DrawQuad(static_cast<float>(i), textured);
    }
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].count, 4096);
    EXPECT_EQ(renderer->draws[1].count, 4);
    EXPECT_EQ(renderer->draws[1].texture0, textured.texture0.Get());
    EXPECT_EQ(QuadLefts(renderer->draws[1]), (std::vector<float>{1024}));
}

TEST_F(PrimitiveBatcherTest, AnInvisibleQuadChangesNothing) {
    PrimitiveState invisible;
    invisible.color.alpha = 0;
    invisible.texture0 = MakeTexture();
    DrawQuad(0);
    // A quad with alpha 0 is dropped, and its different texture does not split the batch.
    DrawQuad(1, invisible);
    DrawQuad(2);
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{0, 2}));
}

// The pending batch is drawn before a two-texture quad, so that nothing is
// drawn out of order or overwritten when the write position starts again.
TEST_F(PrimitiveBatcherTest, ASecondTextureFlushesThePendingBatchFirst) {
    std::vector<TexturedVertex> vertices;
    for (int quad = 0; quad < 1023; ++quad) {
        const auto corners = MakeQuad(static_cast<float>(quad), 0, static_cast<float>(quad) + 1, 1);
        vertices.insert(vertices.end(), corners.begin(), corners.end());
    }
    // 1023 quads leave 4092 vertices pending, just short of the 4096-vertex buffer.
    batcher->Draw(vertices.data(), 0, static_cast<int>(vertices.size()), PrimitiveState{});
    PrimitiveState blended;
    blended.texture0 = MakeTexture();
    blended.texture1 = MakeTexture();
    std::vector<TexturedVertex> two = {vertices.begin(), vertices.begin() + 8};
    batcher->Draw(two.data(), 0, 8, blended);
    // The two-texture draw is issued at once, before the end of the frame, and after the pending
    // batch.
    ASSERT_EQ(renderer->draws.size(), 2u);
    const RecordedDraw& pending = renderer->draws[0];
    EXPECT_EQ(pending.first, 0);
    EXPECT_EQ(pending.count, 4092);
    EXPECT_EQ(pending.texture1, nullptr);
    // Vertex 4088 starts quad 1022, the last pending one, so the batch was drawn before anything
    // overwrote it.
    EXPECT_FLOAT_EQ(ReadTexturedVertices(pending.vertices)[4088].x, 1022.0f);
    EXPECT_EQ(renderer->draws[1].first, 0);
    EXPECT_EQ(renderer->draws[1].count, 8);
    EXPECT_EQ(renderer->draws[1].texture1, blended.texture1.Get());
    renderer->EndFrame();
    // Nothing is left for the end of the frame, because both draws were already made.
    EXPECT_EQ(renderer->draws.size(), 2u);
}

TEST_F(PrimitiveBatcherTest, AnotherPrimitiveRendererMakesTheBatchDrawFirst) {
    RefCounterPtr<PrimitiveBatcher> other = MakeRef<PrimitiveBatcher>(renderer, 24, kTexturedVertexFormat);
    DrawQuad(0);
    // Switching between the batchers draws the pending quads of the one left behind, so the draws
    // follow the order in which the quads were given.
    DrawQuad(*other, 1, {});
    DrawQuad(2);
    DrawQuad(3);
    DrawQuad(*other, 4, {});
    renderer->EndFrame();
    ASSERT_EQ(renderer->draws.size(), 4u);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{0}));
    EXPECT_EQ(QuadLefts(renderer->draws[1]), (std::vector<float>{1}));
    EXPECT_EQ(QuadLefts(renderer->draws[2]), (std::vector<float>{2, 3}));
    EXPECT_EQ(QuadLefts(renderer->draws[3]), (std::vector<float>{4}));
    EXPECT_EQ(renderer->draws[3].primitiveRenderer, &other->GetPrimitiveRenderer());
}

TEST_F(PrimitiveBatcherTest, RendererEventsFlushTheBatch) {
    struct Case {
        const char* what;
        void (*event)(RecordingRenderer&);
    };
    const Case cases[] = {
        {"alpha", [](RecordingRenderer& r) { r.SetAlpha(0.5f); }},
        {"origin", [](RecordingRenderer& r) { r.SetOrigin(0.25f, 0.0f); }},
        {"projection",
         [](RecordingRenderer& r) { r.SetWorldProjection(MakeRef<WorldProjection>(FloatRect{})); }},
        {"end of frame", [](RecordingRenderer& r) { r.EndFrame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Draws are cleared for each case, so exactly one draw shows that the event flushed the
        // single quad.
        renderer->draws.clear();
        DrawQuad(0);
        c.event(*renderer);
        EXPECT_EQ(renderer->draws.size(), 1u);
    }
}

TEST_F(PrimitiveBatcherTest, ABatcherReleasedBeforeTheEndOfTheFrameDrawsWhatWaits) {
    DrawQuad(0);
    DrawQuad(1);
    // Dropping the last reference draws the queued quads at once; the end of the frame then finds
    // nothing to draw.
    batcher.Reset();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(QuadLefts(renderer->draws[0]), (std::vector<float>{0, 1}));
    renderer->EndFrame();
    EXPECT_EQ(renderer->draws.size(), 1u);
}

TEST_F(PrimitiveBatcherTest, TheWritePositionStartsAgainAtEachFrame) {
    DrawQuad(0);
    DrawQuad(1);
    renderer->EndFrame();
    DrawQuad(2);
    renderer->EndFrame();
    // Each frame starts the buffer again at 0, with a lock that is not no-overwrite.
    EXPECT_EQ(Locks(), (std::vector<RecordedLock>{{0, 4, false}, {4, 4, true}, {0, 4, false}}));
    EXPECT_EQ(renderer->draws[1].first, 0);
}

class BlueGreenRedBatcherTest : public PrimitiveBatcherTest {
protected:
    // A device with BGRA vertex colours makes the batcher swap red and blue as it writes.
    BlueGreenRedBatcherTest() : PrimitiveBatcherTest(RecordingDevice{.vertexColorOrder = kColorOrderBGRA}) {}
};

TEST_F(BlueGreenRedBatcherTest, ExchangesRedAndBlueForTheDevice) {
    PrimitiveState state;
    state.color = {10, 20, 30, 40};
    DrawQuad(0, state);
    batcher->Flush();
    const TexturedVertex vertex = ReadTexturedVertices(renderer->draws[0].vertices)[0];
    EXPECT_EQ(vertex.color[0], 30);
    EXPECT_EQ(vertex.color[1], 20);
    EXPECT_EQ(vertex.color[2], 10);
    EXPECT_EQ(vertex.color[3], 40);
}

TEST_F(PrimitiveBatcherTest, SharedBatchersLiveWhileAHandleExists) {
    const int format = kVertexPosition | kVertexTexCoords0;
    // The key is the format value followed by batcher: position plus first texture coordinates
    // gives 9batcher, and the textured format gives 11batcher.
    EXPECT_EQ(SharedPrimitiveBatcher::GetKey(format), "9batcher");
    const NamedObjectRegistry& names = *renderer->GetNamedObjects();
    PrimitiveBatcher* first = nullptr;
    {
        SharedPrimitiveBatcher a(renderer, format);
        SharedPrimitiveBatcher b(renderer, format);
        first = &a.Get();
        // Handles of one format share a single batcher, registered under its key.
        EXPECT_EQ(&b.Get(), first);
        EXPECT_EQ(names.Find<PrimitiveBatcher>("9batcher"), first);
        // The vertex size follows the format: 20 bytes here, against 24 for the textured format.
        EXPECT_EQ(a->GetPrimitiveRenderer().GetVertexSize(), 20);
        SharedPrimitiveBatcher other(renderer, kTexturedVertexFormat);
        EXPECT_NE(&other.Get(), first);
        EXPECT_NE(names.Find<PrimitiveBatcher>("11batcher"), nullptr);
    }
    // With the last handle gone, both names are removed, and a new handle registers a fresh
    // batcher.
    EXPECT_EQ(names.Find<PrimitiveBatcher>("9batcher"), nullptr);
    EXPECT_EQ(names.Find<PrimitiveBatcher>("11batcher"), nullptr);
    SharedPrimitiveBatcher again(renderer, format);
    EXPECT_EQ(names.Find<PrimitiveBatcher>("9batcher"), &again.Get());
}

// A batcher that something else keeps beyond its last handle leaves the
// renderer's names with that handle; the next handle gets a batcher of its own.
TEST_F(PrimitiveBatcherTest, ABatcherKeptBeyondItsLastHandleIsNotHandedOutAfterItGoes) {
    RefCounterPtr<PrimitiveBatcher> kept;
    {
        SharedPrimitiveBatcher handle(renderer, kTexturedVertexFormat);
        // kept holds the batcher past its handle through a second reference.
        kept = RefCounterPtr<PrimitiveBatcher>(&handle.Get());
    }
    kept = nullptr;
    SharedPrimitiveBatcher again(renderer, kTexturedVertexFormat);
    // The batcher is built for the textured format's 24-byte vertices.
    EXPECT_EQ(again->GetPrimitiveRenderer().GetVertexSize(), 24);
}

}  // namespace
}  // namespace kol
