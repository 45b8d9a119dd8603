/*
 * Checks that PrimitiveRenderer::DrawPrimitives refuses a draw whose vertex count exceeds
 * kMaxVerticesPerDraw, the reach of 16-bit indices. A refused draw records nothing, adds no draw
 * call to the profiler and logs one error, while an allowed draw uses indices counted from its
 * first vertex.
 */
#include "engine/render/PrimitiveRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

TEST(PrimitiveRendererTest, ADrawOfMoreVerticesThanSixteenBitIndicesReachIsRefused) {
    const RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    const RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    RefCounterPtr<PrimitiveRenderer> quads;
    renderer->GetGraphicFactory().CreatePrimitiveRenderer(
        kMaxVerticesPerDraw + 8, sizeof(testing::TexturedVertex), testing::kTexturedVertexFormat, quads);
    struct Case {
        int first;
        int count;
        bool drawn;
    };
    // The limit is on one draw's vertices, wherever in the buffer they start.
    for (const Case& c : {Case{0, kMaxVerticesPerDraw, true}, Case{8, kMaxVerticesPerDraw, true},
                          Case{0, kMaxVerticesPerDraw + 4, false}, Case{4, kMaxVerticesPerDraw + 4, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.count));
        renderer->draws.clear();
        const int drawCallsBefore = renderer->GetProfiler().GetStatistics().drawCalls;
        // A fresh capture for each case, so each case sees only its own log entries.
        const testing::CapturingLogBackend log;
        quads->DrawPrimitives(c.first, c.count, PrimitiveState{});
        if (c.drawn) {
            ASSERT_EQ(renderer->draws.size(), 1u);
            const std::vector<uint16_t>& indices = renderer->draws[0].indices;
            // Two triangles per quad make 6 indices for every 4 vertices: 65536 vertices give
            // 98304.
            ASSERT_EQ(indices.size(), static_cast<size_t>(c.count / 4 * 6));
            // The last quad's indices reach the last vertex: none wrapped round.
            EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), c.count - 1);
            EXPECT_TRUE(log.Entries().empty());
            EXPECT_EQ(renderer->GetProfiler().GetStatistics().drawCalls, drawCallsBefore + 1);
            continue;
        }
        EXPECT_TRUE(renderer->draws.empty());
        EXPECT_EQ(renderer->GetProfiler().GetStatistics().drawCalls, drawCallsBefore);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].severity, LogSeverityError);
        // 65540 is the limit plus the 4 extra vertices; the message names the limit of 65536.
        EXPECT_EQ(entries[0].message, "Cannot draw 65540 vertices at once: one draw takes at most 65536.");
    }
}

}  // namespace
}  // namespace kol
