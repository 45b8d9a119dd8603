/*
 * Checks that OutlineTracer finds the outlines of set pixels in an image and that FieldContour
 * turns each outline into a polygon whose corners can be pushed outward. PictureImage feeds text
 * rows to the tracer. Each traced outline, a list of cell positions, goes to
 * FieldContour::GetPoints through PointsOf. CornersOf reads the points at offset 0 back as cells.
 * The last test runs 400 seeded random images and checks that every trace ends, that it steps only
 * between neighbouring set pixels, and that its contour runs only along rows and columns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "game/rules/ContouredImage.h"
#include "game/rules/FieldContour.h"
#include "game/rules/OutlineTracer.h"

namespace Ombrion {
namespace {

using Points = std::vector<CellPosition>;

// An image drawn as text: '#' is a set pixel.
class PictureImage : public ContouredImage {
public:
    // Every row is taken to be as long as the first, since the width comes from row 0 alone.
    explicit PictureImage(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    // An image with no rows reports width 0, so rows_[0] is never read for it.
    int32_t GetWidth() const override { return rows_.empty() ? 0 : static_cast<int32_t>(rows_[0].size()); }
    int32_t GetHeight() const override { return static_cast<int32_t>(rows_.size()); }
    // Indexes the rows directly, so callers keep x inside [0, width) and y inside [0, height).
    bool IsSet(int32_t x, int32_t y) const override { return rows_[y][x] == '#'; }

private:
    std::vector<std::string> rows_;
};

// Builds a contour from one traced outline and returns its points moved out by offset; offset 0
// leaves them on the cell corners.
std::vector<kol::FloatPoint> PointsOf(const Points& outline, float offset) {
    std::vector<kol::FloatPoint> points;
    FieldContour(outline).GetPoints(points, offset);
    return points;
}

// At offset 0 the points sit on whole cell coordinates, so truncating them gives back the corner
// cells: the 3 by 2 rectangle gives (1,1), (3,1), (3,2) and (1,2).
Points CornersOf(const Points& outline) {
    Points corners;
    for (const kol::FloatPoint& point : PointsOf(outline, 0.0f)) {
        corners.push_back({static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)});
    }
    return corners;
}

// The size is asserted first so that the loop never indexes past the shorter vector.
void ExpectPoints(const std::vector<kol::FloatPoint>& actual, const std::vector<kol::FloatPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

TEST(ContourTest, RectangleGivesFourCornersPushedToItsOuterEdges) {
    const OutlineTracer tracer(PictureImage({
        ".....",
        ".###.",
        ".###.",
        ".....",
    }));
    ASSERT_EQ(tracer.GetOutlines().size(), 1u);
    const Points& outline = tracer.GetOutlines()[0];
    // The trace starts at the top-left cell and goes along the top row, then back along the bottom
    // row, listing every boundary cell.
    EXPECT_EQ(outline, (Points{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}}));
    // The straight runs collapse to their end cells: (2,1) and (2,2) drop out.
    EXPECT_EQ(CornersOf(outline), (Points{{1, 1}, {3, 1}, {3, 2}, {1, 2}}));
    // Offset 0.5 moves each corner half a cell away from the shape, so (1,1) becomes (0.5,0.5) and
    // (3,2) becomes (3.5,2.5), the outer edges of the pixels.
    ExpectPoints(PointsOf(outline, 0.5f), {{0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 2.5f}, {0.5f, 2.5f}});
}

TEST(ContourTest, SingleCellKeepsItsOnePointUnmoved) {
    const OutlineTracer tracer(PictureImage({
        "...",
        ".#.",
        "...",
    }));
    ASSERT_EQ(tracer.GetOutlines().size(), 1u);
    EXPECT_EQ(tracer.GetOutlines()[0], (Points{{1, 1}}));
    // A lone cell has no direction to push toward, so its single point stays at (1,1) even with
    // offset 0.5.
    ExpectPoints(PointsOf(tracer.GetOutlines()[0], 0.5f), {{1.0f, 1.0f}});
}

TEST(ContourTest, TipOfOneCellWideSpikeGetsTwoCorners) {
    const OutlineTracer tracer(PictureImage({
        "......",
        ".##...",
        ".####.",
        "......",
    }));
    ASSERT_EQ(tracer.GetOutlines().size(), 1u);
    const Points& outline = tracer.GetOutlines()[0];
    // The one-cell-high run from x = 3 to 4 ends at (4,2), which appears twice: once as its top
    // corner and once as its bottom corner, becoming (4.5,1.5) and (4.5,2.5) below.
    EXPECT_EQ(CornersOf(outline), (Points{{1, 1}, {2, 1}, {2, 2}, {4, 2}, {4, 2}, {1, 2}}));
    ExpectPoints(PointsOf(outline, 0.5f),
                 {{0.5f, 0.5f}, {2.5f, 0.5f}, {2.5f, 1.5f}, {4.5f, 1.5f}, {4.5f, 2.5f}, {0.5f, 2.5f}});
}

TEST(ContourTest, DiagonalConnectionIsTracedThroughAndBecomesStairSteps) {
    const OutlineTracer tracer(PictureImage({
        ".......",
        ".##....",
        ".##....",
        "...##..",
        "...##..",
        ".......",
    }));
    ASSERT_EQ(tracer.GetOutlines().size(), 1u);
    // The two blocks touch only at a corner yet form one outline; where they meet, the corners
    // (2,1) to (2,3) to (4,3) step along one axis at a time rather than cutting across.
    EXPECT_EQ(CornersOf(tracer.GetOutlines()[0]),
              (Points{{1, 1}, {2, 1}, {2, 3}, {4, 3}, {4, 4}, {3, 4}, {3, 2}, {1, 2}}));
}

TEST(ContourTest, SeparateGroupsAndInnerHolesGiveOutlinesInScanOrder) {
    const OutlineTracer tracer(PictureImage({
        "..........",
        ".#####..#.",
        ".#####..#.",
        ".##.##....",
        ".#####....",
        ".#####....",
        "..........",
    }));
    const std::vector<Points>& outlines = tracer.GetOutlines();
    ASSERT_EQ(outlines.size(), 3u);
    // Outlines come in the order their start cells are met scanning rows top-down: (1,1), then
    // (8,1), then the hole's ring starting at (2,3).
    EXPECT_EQ(outlines[0].front(), (CellPosition{1, 1}));
    EXPECT_EQ(outlines[1], (Points{{8, 1}, {8, 2}}));
    // The hole at (3,3) is outlined by the four cells around it, and these steps are diagonal.
    EXPECT_EQ(outlines[2], (Points{{2, 3}, {3, 4}, {4, 3}, {3, 2}}));
}

TEST(ContourTest, PixelsOnTheImageEdgeStartNoOutline) {
    const OutlineTracer tracer(PictureImage({
        "#...",
        "....",
        "...#",
    }));
    // Both set pixels lie on the image's border, and neither gives an outline.
    EXPECT_TRUE(tracer.GetOutlines().empty());
}

TEST(ContourTest, EmptyImageAndEmptyContourGiveNothing) {
    // An image with no rows has width 0, so nothing is scanned.
    EXPECT_TRUE(OutlineTracer(PictureImage({})).GetOutlines().empty());
    EXPECT_TRUE(OutlineTracer(PictureImage({"....", "...."})).GetOutlines().empty());
    std::vector<kol::FloatPoint> points{{1.0f, 1.0f}};
    // GetPoints clears the vector before filling it, so the point placed beforehand is gone when
    // the outline is empty.
    FieldContour({}).GetPoints(points, 0.5f);
    EXPECT_TRUE(points.empty());
}

// Random images of every density: every trace ends, follows set pixels from
// neighbour to neighbour, and its contour runs only along rows and columns.
TEST(ContourTest, TracesOfRandomImagesEndAndFollowNeighbours) {
    // A fixed seed makes each of the 400 images the same on every run, so a failing image number
    // can be replayed.
    kol::RandomGenerator random(20240611);
    for (int image = 0; image < 400; ++image) {
        // Sides range from 3 to 10 pixels.
        const int width = 3 + random.Next() % 8;
        const int height = 3 + random.Next() % 8;
        const int density = random.Next() % 100;
        std::vector<std::string> rows(height, std::string(width, '.'));
        for (std::string& row : rows) {
            for (char& pixel : row) {
                // Each pixel is set with probability density out of 100, so densities from 0 to 99
                // cover nearly empty to nearly full images.
                pixel = random.Next() % 100 < density ? '#' : '.';
            }
        }
        const PictureImage picture(rows);
        const OutlineTracer tracer(picture);
        for (const Points& outline : tracer.GetOutlines()) {
            ASSERT_FALSE(outline.empty());
            for (size_t i = 0; i < outline.size(); ++i) {
                const CellPosition& a = outline[i];
                // The index wraps to 0, so the step from the last point back to the first is
                // checked too.
                const CellPosition& b = outline[(i + 1) % outline.size()];
                EXPECT_TRUE(picture.IsSet(a.x, a.y));
                // Steps may be diagonal, but never longer than one cell on either axis.
                EXPECT_LE(std::abs(a.x - b.x), 1);
                EXPECT_LE(std::abs(a.y - b.y), 1);
            }
            const Points corners = CornersOf(outline);
            for (size_t i = 0; i < corners.size(); ++i) {
                // Consecutive corners, including last to first, must share a row or a column.
                const CellPosition step = corners[(i + 1) % corners.size()] - corners[i];
                EXPECT_TRUE(step.x == 0 || step.y == 0) << "image " << image;
            }
        }
    }
}

}  // namespace
}  // namespace Ombrion
