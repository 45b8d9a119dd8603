/*
 * Checks that a window fill draws one quad of the given colour over the whole window in world
 * units, read back from the recording renderer's list of draws, and that a colour of zero alpha
 * draws nothing.
 */
#include "engine/screens/WindowFill.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/WorldProjection.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::RecordingRenderer;
using testing::TestWindow;

// Reads the four positions of a recorded quad, three floats each (48 bytes), checks that its sides
// are upright and level, and returns the rectangle from vertex 1, the left top corner, to vertex
// 3, the right bottom one.
FloatRect ReadQuadRect(const testing::RecordedDraw& draw) {
    float positions[4][3];
    EXPECT_EQ(draw.vertices.size(), sizeof(positions));
    std::memcpy(positions, draw.vertices.data(), sizeof(positions));
    // From the left bottom corner clockwise.
    EXPECT_EQ(positions[0][0], positions[1][0]);
    EXPECT_EQ(positions[2][0], positions[3][0]);
    EXPECT_EQ(positions[1][1], positions[2][1]);
    EXPECT_EQ(positions[0][1], positions[3][1]);
    return {positions[1][0], positions[1][1], positions[3][0], positions[3][1]};
}

// The quad spans the whole window in world units, the stripes that the
// projection leaves beside its world included.
TEST(WindowFillTest, CoversTheWholeTargetInWorldUnits) {
    const auto window = MakeRef<TestWindow>(VideoMode{1280, 1024, 32});
    const auto renderer = MakeRef<RecordingRenderer>(window);
    const auto projection = MakeRef<WorldProjection>(FloatRect{0, 0, 1024, 768});
    projection->GetViewport().SetKeepAspectRatio(KeepAspectRatio::Stripes);
    renderer->SetWorldProjection(projection);

    WindowFill fill(renderer);
    fill.Draw({10, 20, 30, 200});
    ASSERT_EQ(renderer->draws.size(), 1u);
    const testing::RecordedDraw& draw = renderer->draws[0];
    EXPECT_EQ(draw.state.color, (Color{10, 20, 30, 200}));
    EXPECT_EQ(draw.primitiveRenderer->GetVertexFormat(), kVertexPosition);
    const FloatRect rect = ReadQuadRect(draw);
    // The window has 1280 / 1024 = 1.25 pixels per world unit across, so its 1024 rows hold 819.2
    // world units: the world's 768 and a stripe of 25.6 above and below it.
    EXPECT_FLOAT_EQ(rect.left, 0.0f);
    EXPECT_FLOAT_EQ(rect.right, 1024.0f);
    EXPECT_FLOAT_EQ(rect.top, -25.6f);
    EXPECT_FLOAT_EQ(rect.bottom, 793.6f);
}

// Zero alpha is the only alpha skipped; an alpha of 1 already draws.
TEST(WindowFillTest, AColourOfNoAlphaDrawsNothing) {
    const auto renderer = MakeRef<RecordingRenderer>(MakeRef<TestWindow>());
    WindowFill fill(renderer);
    fill.Draw({255, 255, 255, 0});
    EXPECT_TRUE(renderer->draws.empty());
    fill.Draw({0, 0, 0, 1});
    EXPECT_EQ(renderer->draws.size(), 1u);
}

}  // namespace
}  // namespace kol
