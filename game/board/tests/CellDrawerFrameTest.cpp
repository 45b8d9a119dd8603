/*
 * Tests the drawers that light the border pieces around the board. CellDrawerFrameContour runs
 * particle emitters along the board's outline and fades the pieces in, or out when Appear is
 * false. CellDrawerFrameFade ramps every piece through a grey tint and an alpha fade over its
 * time. The fixture builds a 3 x 3 match board and adds a border drawer for each non-real cell,
 * all sharing one PlacedBorderPieces, so Alphas reads every piece. Further cases check which
 * pieces a moving point lights, the static PointAt and WhiteAt helpers, the handling of zero or
 * negative times, and contour emitters playing out past their duration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/cells/CellDrawerFrameFade.h"
#include "game/board/cells/CellDrawerTestNeighbors.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::FloatPoint;
using kol::MakeRef;
using kol::RefCounterPtr;

constexpr int kFrameLimit = 1000;

// A board of 3 x 3 real cells, its outline the square (0.5, 0.5) to
// (3.5, 3.5), with a border piece on every border cell of its grid.
class CellDrawerFrameTest : public ::testing::Test {
protected:
    CellDrawerFrameTest() {
        // The centre and the 40 px cell size fix the cell-to-screen mapping that the emitter
        // positions are checked against.
        bed.WriteMatchScreen("<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>");
        parts = std::make_unique<testing::BoardParts>(bed, testing::MakeMatchLogic(3, 3));
        const auto placed = std::make_shared<PlacedBorderPieces>();
        const Field& field = parts->logic->GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                const Cell* cell = field.GetCellAt({x, y});
                // Cells outside the grid give null and real cells are skipped, so only the ring of
                // border cells gets pieces.
                if (cell == nullptr || cell->IsReal()) {
                    continue;
                }
                const auto border = MakeRef<CellDrawerBorder>(CellPosition{x, y}, parts->context, 1, placed);
                parts->drawer->Add(border, CellDrawerBorder::kFieldLayer);
                borders.push_back(border);
            }
        }
        EXPECT_GE(borders.size(), 8u);
    }

    // The keys are wrapped in a <Frame> node with no parent settings, so any key left out falls
    // back to the drawer's default.
    static RefCounterPtr<kol::SettingsNode> Settings(const std::string& keys) {
        return MakeRef<kol::SettingsNode>(
            std::vector<RefCounterPtr<kol::XmlNode>>{kol::testing::ParseXml("<Frame>" + keys + "</Frame>")},
            nullptr);
    }

    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const RefCounterPtr<CellDrawerBorder>& border : borders) {
            // Reads the alpha of the sprite's layer 0 for each piece, in the order they were
            // added.
            alphas.push_back(border->GetSprite().GetAlpha(0));
        }
        return alphas;
    }

    testing::BoardTestBed bed;
    std::unique_ptr<testing::BoardParts> parts;
    std::vector<RefCounterPtr<CellDrawerBorder>> borders;
};

TEST(CellDrawerTestNeighborsTest, APointLightsTheTwoBorderCellsBesideItsEdge) {
    const testing::BoardTestBed bed;
    bed.WriteMatchScreen("<CellSize>40</CellSize>");
    const testing::BoardParts parts(bed, testing::MakeMatchLogic(3, 3));
    const auto placed = std::make_shared<PlacedBorderPieces>();
    const CellPosition cell{2, 2};
    const struct {
        CellPosition direction;
        std::vector<CellPosition> lit;
    } cases[] = {
        {{1, 0}, {{1, 1}, {2, 1}}},
        {{0, 1}, {{2, 1}, {2, 2}}},
        {{-1, 0}, {{3, 2}, {2, 2}}},
        {{0, -1}, {{1, 3}, {1, 2}}},
        {{1, 1}, {}},
        {{0, 0}, {}},
    };
    // Each axis direction lights a pair of neighbours of cell (2, 2), and the pair turns with the
    // direction. A diagonal or zero direction lights none. A border piece is built at every place
    // from 0 to 4 so that all unlisted places are checked to stay dark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction.ToString());
        const CellDrawerTestNeighbors test(cell, c.direction);
        for (int32_t y = 0; y <= 4; ++y) {
            for (int32_t x = 0; x <= 4; ++x) {
                const CellPosition place{x, y};
                const auto border = MakeRef<CellDrawerBorder>(place, parts.context, 1, placed);
                const bool expected = std::find(c.lit.begin(), c.lit.end(), place) != c.lit.end();
                EXPECT_EQ(test.Test(*border), expected) << place.ToString();
            }
        }
    }
}

TEST_F(CellDrawerFrameTest, TheEmittersStartEvenlySpreadAndAFrameStepIsCut) {
    const auto contour = MakeRef<CellDrawerFrameContour>(
        Settings("<Duration>1</Duration><Emitters>3</Emitters>"), parts->context);
    // Each side of the outline runs from 0.5 to 3.5, so it is 3 long; four sides give 12, and
    // three emitters split that at 0, 4 and 8.
    EXPECT_FLOAT_EQ(contour->GetLength(), 12.0f);
    ASSERT_EQ(contour->GetEmitterDistances().size(), 3u);
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[0], 0.0f);
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[1], 4.0f);
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[2], 8.0f);
    // 0.1 s counts as 0.03 s: each emitter moves 0.03 * 12 / 1 / 3.
    EXPECT_TRUE(contour->Update(0.1f));
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[0], 0.12f);
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[1], 4.12f);
    EXPECT_FLOAT_EQ(contour->GetEmitterDistances()[2], 8.12f);
}

TEST_F(CellDrawerFrameTest, PointsAlongTheOutlineFollowItsSegments) {
    const std::vector<FloatPoint> outline{{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 3.5f}, {0.5f, 3.5f}};
    const struct {
        float distance;
        FloatPoint point;
        CellPosition direction;
    } cases[] = {
        {0.0f, {0.5f, 0.5f}, {1, 0}},  {1.5f, {2.0f, 0.5f}, {1, 0}},   {3.0f, {3.5f, 0.5f}, {0, 1}},
        {7.5f, {2.0f, 3.5f}, {-1, 0}}, {11.0f, {0.5f, 1.5f}, {0, -1}}, {13.0f, {1.5f, 0.5f}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        CellPosition direction;
        // Distance walks the outline's segments in order, and the direction is the unit step of
        // the segment it lands on. A distance exactly at a corner, such as 3, takes the next
        // segment, and 13 wraps past the length of 12 to 1 along the first side.
        EXPECT_EQ(CellDrawerFrameContour::PointAt(outline, c.distance, &direction), c.point);
        EXPECT_EQ(direction, c.direction);
    }
}

TEST_F(CellDrawerFrameTest, EveryPieceHasItsFullAlphaAtTheEndHoweverLateItWasReached) {
    const auto contour = MakeRef<CellDrawerFrameContour>(
        Settings("<Duration>1</Duration><Emitters>1</Emitters><FrameFadeSpeed>0.1</FrameFadeSpeed>"),
        parts->context);
    for (const float alpha : Alphas()) {
        EXPECT_FLOAT_EQ(alpha, 0.0f);
    }
    int frames = 0;
    // Update returns true while the drawer runs; the limit stops a drawer that never ends.
    while (contour->Update(0.02f)) {
        ASSERT_LT(++frames, kFrameLimit);
    }
    for (const float alpha : Alphas()) {
        EXPECT_FLOAT_EQ(alpha, 1.0f);
    }
}

TEST_F(CellDrawerFrameTest, ADisappearingFrameFadesItsPiecesOut) {
    // With Appear false the pieces start fully opaque and end clear.
    const auto contour = MakeRef<CellDrawerFrameContour>(
        Settings("<Duration>0.5</Duration><Appear>false</Appear><FrameFadeSpeed>2</FrameFadeSpeed>"),
        parts->context);
    for (const float alpha : Alphas()) {
        EXPECT_FLOAT_EQ(alpha, 1.0f);
    }
    int frames = 0;
    while (contour->Update(0.02f)) {
        ASSERT_LT(++frames, kFrameLimit);
    }
    for (const float alpha : Alphas()) {
        EXPECT_FLOAT_EQ(alpha, 0.0f);
    }
}

// A time of 0 or below would divide by zero: the drawers end at once at the final alpha.
TEST_F(CellDrawerFrameTest, WithoutTimeTheFrameEndsAtOnceAtItsFinalAlpha) {
    const struct {
        const char* settings;
        bool contour;
        float alpha;
    } cases[] = {
        {"<FrameFadeSpeed>1</FrameFadeSpeed>", true, 1.0f},
        {"<Duration>-1</Duration><FrameFadeSpeed>1</FrameFadeSpeed>", true, 1.0f},
        {"<Appear>false</Appear><FrameFadeSpeed>1</FrameFadeSpeed>", true, 0.0f},
        {"", false, 1.0f},
        {"<FrameFadeDuration>-2</FrameFadeDuration><FrameFadeMaxWhite>1</FrameFadeMaxWhite>", false, 1.0f},
        {"<FrameFadeDirection>-1</FrameFadeDirection><FrameFadeStartPercent>1</FrameFadeStartPercent>", false,
         0.0f},
    };
    // A missing Duration counts as no time for the contour, as for the fade. FrameFadeDirection
    // -1, like Appear false, ends at alpha 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        RefCounterPtr<CellDrawer> drawer;
        if (c.contour) {
            drawer = MakeRef<CellDrawerFrameContour>(Settings(c.settings), parts->context);
        } else {
            drawer = MakeRef<CellDrawerFrameFade>(Settings(c.settings), parts->context);
        }
        // Finishing on a zero-length first update shows the drawer ended at once.
        EXPECT_FALSE(drawer->Update(0.0f));
        for (const float alpha : Alphas()) {
            EXPECT_FALSE(std::isnan(alpha));
            EXPECT_FLOAT_EQ(alpha, c.alpha);
        }
    }
}

TEST_F(CellDrawerFrameTest, TheFadeBrightensThePiecesAlongItsWhiteRamp) {
    const auto fade = MakeRef<CellDrawerFrameFade>(
        Settings("<FrameFadeDuration>1</FrameFadeDuration><FrameFadeStartPercent>0.5</FrameFadeStartPercent>"
                 "<FrameFadeWhiteEndPercent>0.5</FrameFadeWhiteEndPercent><FrameFadeMaxWhite>0.8"
                 "</FrameFadeMaxWhite>"),
        parts->context);
    const struct {
        uint8_t grey;
        float alpha;
        bool running;
    } steps[] = {
        {102, 0.0f, true},   // 0.25 s: half way up the ramp, the alpha waits
        {204, 0.0f, true},   // 0.5 s: the ramp's top, the alpha starts
        {204, 0.5f, true},   // 0.75 s: the grey stays
        {204, 1.0f, true},   // 1 s
        {204, 1.0f, false},  // past the time
    };
    const kol::CapableGraphic& image = borders.front()->GetSprite();
    // With a 1 s duration and both percents at 0.5, the grey climbs to 0.8 * 255 = 204 over the
    // first 0.5 s (102 at 0.25 s). The alpha then rises from 0 at 0.5 s to 1 at 1 s, and the
    // colour mode stays 1 throughout.
    for (size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(fade->Update(0.25f), steps[step].running);
        EXPECT_EQ(image.GetColor(), (kol::Color{steps[step].grey, steps[step].grey, steps[step].grey, 255}));
        EXPECT_EQ(image.GetColorMode(), 1);
        for (const float alpha : Alphas()) {
            EXPECT_NEAR(alpha, steps[step].alpha, 1e-5f);
        }
    }
}

TEST_F(CellDrawerFrameTest, AFadeOutFromHalfTimeKeepsThePiecesOpaqueThenClearsThem) {
    const auto fade = MakeRef<CellDrawerFrameFade>(
        Settings("<Duration>2</Duration><FrameFadeDirection>-1</FrameFadeDirection>"
                 "<FrameFadeStartPercent>0.5</FrameFadeStartPercent>"),
        parts->context);
    const float expected[] = {1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    // Each alpha is checked before the next 0.5 s update, at 0, 0.5, 1, 1.5 and 2 s. The fade
    // starts at half of 2 s and reaches 0 at 2 s, so 1.5 s gives 0.5.
    for (const float alpha : expected) {
        SCOPED_TRACE(alpha);
        for (const float actual : Alphas()) {
            EXPECT_NEAR(actual, alpha, 1e-5f);
        }
        fade->Update(0.5f);
    }
}

TEST(FrameFadeWhiteTest, TheGreyGrowsToTheMaximumAtTheRampsEnd) {
    const struct {
        float elapsed;
        float whiteEnd;
        float maxWhite;
        uint8_t grey;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0}, {0.5f, 1.0f, 1.0f, 128}, {1.0f, 1.0f, 1.0f, 255}, {0.25f, 0.5f, 0.8f, 102},
        {0.1f, 1.0f, 0.0f, 0}, {2.0f, 1.0f, 0.5f, 128}, {0.3f, 0.0f, 1.0f, 0},   {0.3f, -1.0f, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.elapsed) + " " + std::to_string(c.whiteEnd));
        // The grey is the fraction of the ramp done, capped at 1, times maxWhite times 255,
        // rounded. For example, 0.5 * 255 = 127.5 gives 128, and 2 s on a 1 s ramp caps at 0.5 *
        // 255 = 128. A ramp end of 0 or below gives 0.
        EXPECT_EQ(CellDrawerFrameFade::WhiteAt(c.elapsed, c.whiteEnd, c.maxWhite), c.grey);
    }
}

TEST(CellDrawerFrameContourEmitterTest, EachEmitterRunsAlongTheOutlineAndPlaysOutAfterTheTime) {
    testing::BoardTestBed bed;
    testing::WriteSparkEffects(bed.GetBed().GetEnvironment().GetData(), "fx/board.ptc", {"Sparks"});
    bed.WriteMatchScreen(
        "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>",
        "<Ids>1</Ids><Source>gfx/board/borders</Source>",
        "<TParticleEmitter><FrameAppears><Enabled>false</Enabled><Source>fx/board.ptc</Source>"
        "<EmitterName>Sparks</EmitterName></FrameAppears></TParticleEmitter>");
    // The "FrameAppears" entry points at the spark emitter written just above, and the contour
    // builds its emitters from that entry.
    const testing::BoardParts parts(bed, testing::MakeMatchLogic(3, 3));
    const auto contour = MakeRef<CellDrawerFrameContour>(
        MakeRef<kol::SettingsNode>(std::vector<RefCounterPtr<kol::XmlNode>>{kol::testing::ParseXml(
                                       "<Frame><Duration>0.3</Duration><Emitters>2</Emitters></Frame>")},
                                   nullptr),
        parts.context);
    ASSERT_EQ(contour->GetEmitters().size(), 2u);
    for (const RefCounterPtr<kol::TParticleEmitter>& emitter : contour->GetEmitters()) {
        ASSERT_TRUE(emitter);
    }
    EXPECT_TRUE(contour->Update(0.03f));
    for (size_t index = 0; index < 2; ++index) {
        const FloatPoint point = CellDrawerFrameContour::PointAt(
            contour->GetOutline(), contour->GetEmitterDistances()[index], nullptr);
        EXPECT_EQ(contour->GetEmitters()[index]->GetEmitter().GetPlacement().GetAnchoredPosition(),
                  parts.context->CellToScreen({point.x + 0.5f, point.y + 0.5f}));
    }
    int frames = 1;
    while (contour->Update(0.03f)) {
        ASSERT_LT(++frames, kFrameLimit);
    }
    // The loop must run past 11 frames of 0.03 s, so the contour stays alive until the emitters
    // stop playing.
    EXPECT_GT(static_cast<float>(frames) * 0.03f, 0.3f + 0.03f)
        << "the last particles play out after the time";
    for (const RefCounterPtr<kol::TParticleEmitter>& emitter : contour->GetEmitters()) {
        EXPECT_FALSE(emitter->GetEmitter().IsPlaying());
    }
}

}  // namespace
}  // namespace Ombrion
