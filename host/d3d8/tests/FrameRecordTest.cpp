/*
 * Builds pairs of FrameRecord command lists from hand-made clears and indexed quad draws, and
 * checks which target rectangles FrameRecord::FindChanges reports between them. It also checks how
 * the record treats clears of the whole target, and the triangles and screen vertices it gives
 * back for a draw. Last, it tests ChangedRects on its own. Helpers turn squares into pixel-space
 * vertices and 16-bit indices and feed them through AddDraw with a DrawState in which only the
 * texture factor varies. Cover predicts each area a case expects to be reported, and ChangedRects
 * is filled either by FindChanges or by direct Add calls and read back with Get.
 */
#include "host/d3d8/FrameRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "host/d3d8/ChangedRects.h"

namespace host::d3d8 {
namespace {

// The render target that every case clears, clips to and measures changes within; Cover and every
// ChangedRects here clip to it too.
constexpr kol::IntRect kTarget{0, 0, 100, 80};

// Formats each rectangle as "{left, top, right, bottom} " for failure messages, so a mismatch
// shows what was actually found.
std::string Describe(const std::vector<kol::IntRect>& rects) {
    std::string text;
    for (const kol::IntRect& rect : rects) {
        text += "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
                std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "} ";
    }
    return text;
}

// A square of the side at (x, y) as the two triangles of a quad.
struct Square {
    float x;
    float y;
    float side;
};

// A vertex already in pixels, with a colour and one coordinate pair.
struct PixelVertex {
    // Positions are already transformed (the XYZRHW format), so x and y are pixel coordinates; rhw
    // is 1 in every vertex built here.
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
// Must match PixelVertex field for field: position with rhw, one diffuse colour, one pair of
// texture coordinates; the stride set below is sizeof(PixelVertex).
constexpr DWORD kPixelFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Draws built from this state differ only in the texture factor, so a case changes a draw's state
// by passing another factor, e.g. 0xFF808080 instead of the default 0xFFFFFFFF.
DrawState MakeState(D3DCOLOR factor) {
    DrawState state;
    state.program.textureFactor = factor;
    state.clip = kTarget;
    state.vertexFormat = kPixelFormat;
    state.stride = sizeof(PixelVertex);
    return state;
}

// One draw, of the vertices of all the squares, of the quads (two triangles each) of the
// squares named.
void AddDrawOf(FrameRecord& record, const std::vector<Square>& squares, const std::vector<int>& drawn,
               D3DCOLOR factor = 0xFFFFFFFF) {
    // Holds the vertices of every square, drawn or not, four per square in the order top left, top
    // right, bottom left, bottom right, so square n starts at vertex 4n.
    std::vector<PixelVertex> vertices;
    for (const Square& square : squares) {
        vertices.insert(vertices.end(),
                        {{square.x, square.y, 0, 1, 0xFFFFFFFF, 0, 0},
                         {square.x + square.side, square.y, 0, 1, 0xFFFFFFFF, 1, 0},
                         {square.x, square.y + square.side, 0, 1, 0xFFFFFFFF, 0, 1},
                         {square.x + square.side, square.y + square.side, 0, 1, 0xFFFFFFFF, 1, 1}});
    }
    // Each drawn square adds the triangles (first, first+1, first+2) and (first+1, first+3,
    // first+2); for square 2 that is 8, 9, 10, 9, 11, 10.
    std::vector<std::uint16_t> indices;
    for (const int square : drawn) {
        // Indices are 16 bits, so square * 4 + 3 has to stay below 65536.
        const auto first = static_cast<std::uint16_t>(square * 4);
        indices.insert(indices.end(),
                       {first, std::uint16_t(first + 1), std::uint16_t(first + 2), std::uint16_t(first + 1),
                        std::uint16_t(first + 3), std::uint16_t(first + 2)});
    }
    DrawInput input;
    // The views point into the local vectors, which live until this function returns, after
    // AddDraw has run.
    input.vertices = {reinterpret_cast<const BYTE*>(vertices.data()), vertices.size() * sizeof(PixelVertex)};
    input.vertexCount = vertices.size();
    // Two triangles per drawn square, so the count follows drawn, while vertexCount still includes
    // the vertices of undrawn squares.
    input.primitiveCount = static_cast<UINT>(drawn.size() * 2);
    // Length in bytes: two bytes per 16-bit index.
    input.indices = {reinterpret_cast<const BYTE*>(indices.data()), indices.size() * 2};
    record.AddDraw(MakeState(factor), input);
}

// One draw of the quads of all the squares.
void AddDraw(FrameRecord& record, const std::vector<Square>& squares, D3DCOLOR factor = 0xFFFFFFFF) {
    // Fills 0, 1, ..., n-1, so every square is drawn.
    std::vector<int> all(squares.size());
    std::iota(all.begin(), all.end(), 0);
    AddDrawOf(record, squares, all, factor);
}

void AddFullClear(FrameRecord& record) {
    // One rectangle, the whole target, cleared to opaque black; the full-clear test below relies
    // on this being a clear of the whole target.
    const kol::IntRect whole[] = {kTarget};
    record.AddClear(whole, 0xFF000000, kTarget);
}

// The pixels a square's triangles may cover: a pixel of margin for the snapping.
kol::IntRect Cover(const Square& square) {
    // Truncates to whole pixels, then grows the square by one pixel left and above and two right
    // and below: square {10, 10, 8} gives {9, 9, 20, 20}, and {70, 50, 8} gives {69, 49, 80, 60}.
    const auto left = static_cast<std::int32_t>(square.x);
    const auto top = static_cast<std::int32_t>(square.y);
    const auto side = static_cast<std::int32_t>(square.side);
    // Clipped to the target, as the reported rectangles are.
    return Intersect({left - 1, top - 1, left + side + 2, top + side + 2}, kTarget);
}

// One table row: two recipes for frames and the rectangles expected between them, in any order,
// since both lists are sorted before they are compared.
struct Case {
    std::string name;
    std::function<void(FrameRecord&)> before;
    std::function<void(FrameRecord&)> after;
    std::vector<kol::IntRect> changed;
};

TEST(FrameRecordTest, FindsWhereTwoFramesMayDiffer) {
    // Three squares far enough apart that their Cover rectangles never touch, and a fourth place
    // for a square to move to.
    const Square a{10, 10, 8};
    const Square b{40, 20, 8};
    const Square c{70, 50, 8};
    const Square moved{60, 60, 8};
    const Case cases[] = {
        {"the same frame",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
         },
         {}},
        {"one draw moved",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
             AddDraw(r, {c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {moved});
             AddDraw(r, {c});
         },
         {Cover(b), Cover(moved)}},
        {"a draw put in between",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
             AddDraw(r, {c});
         },
         {Cover(b)}},
        {"two draws apart changed, the one between them not",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
             AddDraw(r, {c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             // Only a's state differs, b stays and c is replaced by moved, so b's place must not
             // be reported even though draws on both sides of it changed.
             AddDraw(r, {a}, 0xFF808080);
             AddDraw(r, {b});
             AddDraw(r, {moved});
         },
         {Cover(a), Cover(c), Cover(moved)}},
        {"a draw taken out before a changed one",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
             AddDraw(r, {c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             // a is gone, b is kept and c is replaced: a, c and moved are reported, b is not.
             AddDraw(r, {b});
             AddDraw(r, {moved});
         },
         {Cover(a), Cover(c), Cover(moved)}},
        {"a draw's state changed",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a});
             AddDraw(r, {b});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a}, 0xFF808080);
             AddDraw(r, {b});
         },
         {Cover(a)}},
        {"one square of a batch moved",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a, b, c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             // Only the middle quad of the one batch moved; the expected result names b and moved,
             // not the whole batch.
             AddDraw(r, {a, moved, c});
         },
         {Cover(b), Cover(moved)}},
        {"the first and the last square of a batch changed",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a, b, c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             // Cover of {70, 52, 8} is {69, 51, 80, 62}; joined with Cover(c) = {69, 49, 80, 60}
             // it gives {69, 49, 80, 62}.
             AddDraw(r, {moved, b, {70, 52, 8}});
         },
         // The last square moved down a little: its two places overlap and are joined.
         {Cover(a), Cover(moved), {69, 49, 80, 62}}},
        {"a square added to the end of a batch",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a, b});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             // Only the appended quad is new, so only Cover(c) is expected.
             AddDraw(r, {a, b, c});
         },
         {Cover(c)}},
        {"the batch's last square and the next draw changed",
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a, b});
             AddDraw(r, {c});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDraw(r, {a, moved});
             AddDraw(r, {c}, 0xFF808080);
         },
         {Cover(b), Cover(c), Cover(moved)}},
        {"the same vertices, other indices",
         [&](FrameRecord& r) {
             AddFullClear(r);
             // Both frames share the vertices of a, b and c; only the index list picks {a, c} or
             // {b, c}, so a and b are reported and c is not.
             AddDrawOf(r, {a, b, c}, {0, 2});
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             AddDrawOf(r, {a, b, c}, {1, 2});
         },
         {Cover(a), Cover(b)}},
        {"a clear of another colour",
         [&](FrameRecord& r) {
             AddFullClear(r);
             const kol::IntRect area[] = {{5, 5, 30, 30}};
             // Same area in both frames, only the colour differs, so exactly the cleared rectangle
             // is expected, with no margin.
             r.AddClear(area, 0xFF00FF00, kTarget);
         },
         [&](FrameRecord& r) {
             AddFullClear(r);
             const kol::IntRect area[] = {{5, 5, 30, 30}};
             r.AddClear(area, 0xFF0000FF, kTarget);
         },
         {{5, 5, 30, 30}}},
    };
    for (const Case& c : cases) {
        FrameRecord before;
        FrameRecord after;
        c.before(before);
        c.after(after);
        // A limit of 8 rectangles, above the three that any case expects.
        ChangedRects changes(kTarget, 8);
        FrameRecord::FindChanges(before, after, changes);
        std::vector<kol::IntRect> found = changes.Get();
        std::vector<kol::IntRect> expected = c.changed;
        // Lexicographic on left, top, right, bottom, so the comparison ignores the order in which
        // FindChanges added the rectangles.
        auto order = [](const kol::IntRect& x, const kol::IntRect& y) {
            return std::tie(x.left, x.top, x.right, x.bottom) < std::tie(y.left, y.top, y.right, y.bottom);
        };
        std::sort(found.begin(), found.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(found, expected) << c.name << ": " << Describe(found);
    }
}

// A clear of only part of the target keeps the draw before it; a clear of the whole target leaves
// the record holding that clear alone.
TEST(FrameRecordTest, AClearOfTheWholeTargetDropsWhatCameBefore) {
    FrameRecord record;
    AddDraw(record, {{10, 10, 8}});
    EXPECT_FALSE(record.StartsWithFullClear());
    const kol::IntRect part[] = {{0, 0, 50, 80}};
    record.AddClear(part, 0xFF000000, kTarget);
    EXPECT_FALSE(record.StartsWithFullClear());
    // The draw and the partial clear both remain.
    EXPECT_EQ(record.GetCommands().size(), 2u);

    AddFullClear(record);
    EXPECT_TRUE(record.StartsWithFullClear());
    // The draw and the partial clear are dropped; only the full clear is left.
    ASSERT_EQ(record.GetCommands().size(), 1u);
    EXPECT_TRUE(record.GetCommands()[0].clear);
    AddDraw(record, {{10, 10, 8}});
    // A draw added after the full clear leaves the clear first.
    EXPECT_TRUE(record.StartsWithFullClear());
    EXPECT_EQ(record.GetCommands().size(), 2u);
}

// One draw with counterclockwise culling, minIndex 2 and three indexed triangles is expected to
// give a single triangle and four screen vertices.
TEST(FrameRecordTest, TrianglesAreMadeWhenFirstAskedForWithoutTheCulledOrThoseOfOtherVertices) {
    FrameRecord record;
    const PixelVertex vertices[] = {{10, 10, 0, 1, 0xFF0000FF, 0, 0},
                                    {30, 10, 0, 1, 0xFF00FF00, 1, 0},
                                    {10, 30, 0, 1, 0xFFFF0000, 0, 1},
                                    {30, 30, 0, 1, 0xFFFFFFFF, 1, 1}};
    // Clockwise, anticlockwise, and one naming a vertex before the first (index 2 is vertex 0).
    const std::uint16_t indices[] = {2, 3, 4, 3, 4, 5, 1, 3, 4};
    DrawState state = MakeState(0xFFFFFFFF);
    state.cull = D3DCULL_CCW;
    DrawInput input;
    input.vertices = {reinterpret_cast<const BYTE*>(vertices), sizeof vertices};
    input.vertexCount = 4;
    input.primitiveCount = 3;
    input.indices = {reinterpret_cast<const BYTE*>(indices), sizeof indices};
    // Index values are read relative to minIndex: index 2 names vertex 0, so 2, 3, 4 is triangle
    // {0, 1, 2}, while an index of 1 falls before the first vertex.
    input.minIndex = 2;
    record.AddDraw(state, input);
    const FrameRecord::Command& draw = record.GetCommands()[0];
    ASSERT_EQ(record.GetTriangles(draw).size(), 1u);
    // The kept triangle is the first one, with its indices shifted down by minIndex.
    EXPECT_EQ(record.GetTriangles(draw)[0], (Triangle{0, 1, 2}));
    const std::span<const ScreenVertex> screen = record.GetVertices(draw);
    // One screen vertex per vertex of vertexCount is expected, including any that no kept triangle
    // uses.
    ASSERT_EQ(screen.size(), 4u);
    EXPECT_EQ(screen[3].x, 30);
    EXPECT_EQ(screen[3].y, 30);
    EXPECT_EQ(screen[2].diffuse, 0xFFFF0000u);
    EXPECT_EQ(screen[1].coordinates[0], (std::array<float, 2>{1, 0}));
    // The format carries only one coordinate set, so the second set is expected to be zero.
    EXPECT_EQ(screen[1].coordinates[1], (std::array<float, 2>{0, 0}));
}

// Rectangles are clipped to the target, empty ones and those outside are dropped, contained ones
// are absorbed, and the limit of 3 forces joins.
TEST(ChangedRectsTest, KeepsAFewRectanglesThatCoverEveryOneAdded) {
    struct RectCase {
        std::string name;
        std::vector<kol::IntRect> added;
        std::vector<kol::IntRect> kept;
    };
    // {-5, 70, 20, 90} clips to {0, 70, 20, 80}. The sprite rectangles overlap and join into {10,
    // 10, 30, 28}. The ell's arms overlap, but their 60x60 union would add 2500 pixels, so they
    // stay apart. With four rectangles the pair 6 pixels apart joins, adding only 24.
    const RectCase cases[] = {
        {"one", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
        {"clipped to the target", {{-5, 70, 20, 90}}, {{0, 70, 20, 80}}},
        {"empty or outside", {{10, 10, 10, 20}, {100, 0, 120, 10}}, {}},
        {"one inside another", {{10, 10, 40, 40}, {20, 20, 30, 30}}, {{10, 10, 40, 40}}},
        {"a sprite moved a little", {{10, 10, 26, 26}, {14, 12, 30, 28}}, {{10, 10, 30, 28}}},
        {"apart", {{10, 10, 20, 20}, {50, 50, 60, 60}}, {{10, 10, 20, 20}, {50, 50, 60, 60}}},
        {"an ell's arms overlap at a corner only",
         {{0, 0, 60, 10}, {50, 0, 60, 60}},
         {{0, 0, 60, 10}, {50, 0, 60, 60}}},
        {"beyond the limit the cheapest join",
         {{0, 0, 4, 4}, {10, 0, 14, 4}, {50, 50, 54, 54}, {80, 0, 84, 4}},
         {{0, 0, 14, 4}, {50, 50, 54, 54}, {80, 0, 84, 4}}},
    };
    for (const RectCase& c : cases) {
        // A limit of 3 rectangles; only the last case adds more than that.
        ChangedRects rects(kTarget, 3);
        for (const kol::IntRect& rect : c.added) {
            rects.Add(rect);
        }
        EXPECT_EQ(rects.Get(), c.kept) << c.name << ": " << Describe(rects.Get());
    }
}

// The third constructor argument is the price of one more rectangle in pixels: two rectangles are
// expected to join only when their union adds fewer pixels than that.
TEST(ChangedRectsTest, RectanglesJoinWhereTheirUnionAddsLessThanARectangleCosts) {
    struct CostCase {
        std::string name;
        std::int64_t joinCost;
        std::vector<kol::IntRect> kept;
    };
    // Two 10x10 squares 2 pixels apart: their union adds 20 pixels.
    const std::vector<kol::IntRect> added{{10, 10, 20, 20}, {22, 10, 32, 20}};
    // The union {10, 10, 32, 20} has 220 pixels, 200 of them already covered, so 20 are added: a
    // cost of 20 keeps them apart and 21 joins them.
    const CostCase cases[] = {
        {"dearer than a rectangle", 20, {{10, 10, 20, 20}, {22, 10, 32, 20}}},
        {"cheaper than a rectangle", 21, {{10, 10, 32, 20}}},
    };
    for (const CostCase& c : cases) {
        ChangedRects rects(kTarget, 8, c.joinCost);
        for (const kol::IntRect& rect : added) {
            rects.Add(rect);
        }
        EXPECT_EQ(rects.Get(), c.kept) << c.name << ": " << Describe(rects.Get());
    }
}

TEST(ChangedRectsTest, ManyRectanglesAreJoinedDownToTheLimitAndStillCoverAll) {
    ChangedRects rects(kTarget, 8);
    std::vector<kol::IntRect> added;
    for (int i = 0; i < 40; ++i) {
        // Forty 6x5 rectangles spread by multiples of 37 and 23, e.g. i = 1 gives {37, 23, 43,
        // 28}; right edges reach at most 95 and bottoms 74, so none is clipped.
        added.push_back({i * 37 % 90, i * 23 % 70, i * 37 % 90 + 6, i * 23 % 70 + 5});
        rects.Add(added.back());
    }
    EXPECT_LE(rects.Get().size(), 8u);
    // Each added rectangle must lie wholly inside a single kept rectangle; being covered only by
    // the union of several would fail.
    for (const kol::IntRect& rect : added) {
        const bool covered =
            std::any_of(rects.Get().begin(), rects.Get().end(), [&rect](const kol::IntRect& kept) {
                return kept.left <= rect.left && kept.top <= rect.top && kept.right >= rect.right &&
                       kept.bottom >= rect.bottom;
            });
        EXPECT_TRUE(covered) << Describe({rect});
    }
}

}  // namespace
}  // namespace host::d3d8
