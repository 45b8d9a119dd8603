/*
 * Records one frame's clears and draws so that two frames can be compared and only the screen
 * rectangles that differ reported. Each command keeps offsets into arrays the record shares: clear
 * areas, copied vertex and index bytes, and deduplicated draw states that hold their textures. A
 * draw's screen vertices, triangles and bounds are built on first request, so const readers fill
 * mutable caches. FindChanges pairs the commands of two records in order and, for unpaired draws
 * of equal state, goes down to their triangles. Textures held by states are released by
 * MarkAllDrawn, Clear or the destructor.
 */
#include "host/d3d8/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "host/d3d8/ChangedRects.h"
#include "host/d3d8/Resources.h"
#include "host/d3d8/ScreenVertices.h"

namespace host::d3d8 {

namespace {

// Marks an index outside the draw's vertices; any triangle with such a corner is dropped.
constexpr std::uint32_t kNoVertex = 0xFFFFFFFF;

// The vertex of a draw that an index names: the draw's vertices start at minIndex.
template <typename Index>
struct IndexReader {
    const BYTE* indices;
    UINT minIndex;
    std::uint32_t vertexCount;

    std::uint32_t operator()(std::size_t corner) const {
        Index index = 0;
        // memcpy reads the index without needing the byte array to be aligned for Index.
        std::memcpy(&index, indices + corner * sizeof(Index), sizeof(Index));
        const std::uint32_t value = index;
        // The first test guards the unsigned subtraction: with minIndex 10 and 4 vertices, index
        // 12 gives 2, while 9 and 14 give kNoVertex.
        return value >= minIndex && value - minIndex < vertexCount ? value - minIndex : kNoVertex;
    }
};

// Where vertices lie, in pixels.
struct Extent {
    float minX = std::numeric_limits<float>::infinity();
    float minY = std::numeric_limits<float>::infinity();
    float maxX = -std::numeric_limits<float>::infinity();
    float maxY = -std::numeric_limits<float>::infinity();

    // A vertex that is not a number is left out: the rasterizer draws no triangle of it.
    void Add(const ScreenVertex& vertex) {
        // std::min keeps its first argument when the comparison with a NaN is false, and that is
        // what leaves a NaN out.
        minX = std::min(minX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxX = std::max(maxX, vertex.x);
        maxY = std::max(maxY, vertex.y);
    }

    // The pixels whose centres triangles inside the extent may cover, within the clip.
    // Positions are snapped to 1/256 pixel before centres are tested: a pixel of margin
    // holds that. Vertices far out (or none) give the whole clip.
    kol::IntRect Cover(const kol::IntRect& clip) const {
        constexpr float kFar = 1 << 24;
        // Beyond 2^24 pixels the conversion to int32 and the snapping no longer hold, so such
        // extents fall back to the whole clip.
        if (!(minX >= -kFar && maxX <= kFar && minY >= -kFar && maxY <= kFar)) {
            return clip;
        }
        // One pixel of margin on each side, plus one for the pixel that holds the maximum: x from
        // 10.3 to 20.7 gives 9 and 22.
        const kol::IntRect covered{
            static_cast<std::int32_t>(std::floor(minX)) - 1, static_cast<std::int32_t>(std::floor(minY)) - 1,
            static_cast<std::int32_t>(std::floor(maxX)) + 2, static_cast<std::int32_t>(std::floor(maxY)) + 2};
        return Intersect(covered, clip);
    }
};

bool SameStages(const PixelProgram& a, const PixelProgram& b) {
    // Only a's stage count is walked; callers compare stage counts first.
    for (int stage = 0; stage < a.stageCount; ++stage) {
        const StageSetup& x = a.stages[stage];
        const StageSetup& y = b.stages[stage];
        if (x.colorOp != y.colorOp || x.colorArg1 != y.colorArg1 || x.colorArg2 != y.colorArg2 ||
            x.alphaOp != y.alphaOp || x.alphaArg1 != y.alphaArg1 || x.alphaArg2 != y.alphaArg2 ||
            x.coordinateSet != y.coordinateSet) {
            return false;
        }
    }
    return true;
}

bool SameTexture(const TextureUse& a, const TextureUse& b) {
    // Textures match by serial and version, so a texture whose version changed counts as
    // different.
    return a.serial == b.serial && a.version == b.version && a.linear == b.linear && a.clampU == b.clampU &&
           a.clampV == b.clampV;
}

bool SameVertex(const ScreenVertex& a, const ScreenVertex& b) {
    // The comparison is bitwise, so values that are equal as floats but differ in bits, such as 0
    // and -0, count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameTriangle(std::span<const ScreenVertex> verticesA, const Triangle& a,
                  std::span<const ScreenVertex> verticesB, const Triangle& b) {
    return SameVertex(verticesA[a[0]], verticesB[b[0]]) && SameVertex(verticesA[a[1]], verticesB[b[1]]) &&
           SameVertex(verticesA[a[2]], verticesB[b[2]]);
}

bool SameBytes(const BYTE* a, const BYTE* b, std::size_t count) {
    // With nothing to compare, memcmp is not called, so pointers into empty storage are never
    // passed to it.
    return count == 0 || std::memcmp(a, b, count) == 0;
}

template <typename T>
bool SameBytes(std::span<const T> a, std::span<const T> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

}  // namespace

bool operator==(const DrawState& a, const DrawState& b) {
    const PixelProgram& x = a.program;
    const PixelProgram& y = b.program;
    // Stage counts are compared before SameStages and the texture loop, which then walk only the
    // stages in use; stages past stageCount never matter.
    if (x.stageCount != y.stageCount || x.textureFactor != y.textureFactor ||
        x.blend.enabled != y.blend.enabled || x.blend.op != y.blend.op || x.blend.source != y.blend.source ||
        x.blend.destination != y.blend.destination || a.clip != b.clip || !SameStages(x, y) ||
        a.vertexFormat != b.vertexFormat || a.stride != b.stride || a.cull != b.cull ||
        std::memcmp(&a.transform, &b.transform, sizeof a.transform) != 0) {
        return false;
    }
    for (int stage = 0; stage < x.stageCount; ++stage) {
        if (!SameTexture(a.textures[stage], b.textures[stage])) {
            return false;
        }
    }
    return true;
}

FrameRecord::~FrameRecord() {
    // States before firstHeldState_ were already released by MarkAllDrawn.
    ReleaseTextures(firstHeldState_);
}

void FrameRecord::Clear() {
    ReleaseTextures(firstHeldState_);
    commands_.clear();
    states_.clear();
    areas_.clear();
    // Byte and screen storage keep their size and are reused by the next frame; only the used
    // counts go back to zero.
    vertexBytesUsed_ = 0;
    indexBytesUsed_ = 0;
    vertexCount_ = 0;
    screenUsed_ = 0;
    triangles_.clear();
    firstWaiting_ = 0;
    firstHeldState_ = 0;
    startsWithFullClear_ = false;
}

void FrameRecord::Swap(FrameRecord& other) {
    commands_.swap(other.commands_);
    states_.swap(other.states_);
    areas_.swap(other.areas_);
    vertexBytes_.swap(other.vertexBytes_);
    std::swap(vertexBytesUsed_, other.vertexBytesUsed_);
    indexBytes_.swap(other.indexBytes_);
    std::swap(indexBytesUsed_, other.indexBytesUsed_);
    std::swap(vertexCount_, other.vertexCount_);
    screen_.swap(other.screen_);
    std::swap(screenUsed_, other.screenUsed_);
    triangles_.swap(other.triangles_);
    std::swap(firstWaiting_, other.firstWaiting_);
    std::swap(firstHeldState_, other.firstHeldState_);
    std::swap(startsWithFullClear_, other.startsWithFullClear_);
}

void FrameRecord::ReleaseTextures(std::size_t firstState) {
    for (std::size_t state = firstState; state < states_.size(); ++state) {
        for (TextureUse& use : states_[state].textures) {
            if (use.texture != nullptr) {
                // The pointer is nulled before the release, so a second pass over the same state
                // releases nothing.
                std::exchange(use.texture, nullptr)->ReleaseFromDraw();
            }
        }
    }
}

void FrameRecord::HandPreparedStorageTo(FrameRecord& other) {
    // other takes this record's screen and triangle storage, emptied, and this record frees what
    // it got in return.
    other.screen_.swap(screen_);
    other.triangles_.swap(triangles_);
    other.screenUsed_ = 0;
    other.triangles_.clear();
    std::vector<ScreenVertex>().swap(screen_);
    std::vector<Triangle>().swap(triangles_);
    screenUsed_ = 0;
    for (const Command& command : commands_) {
        // Clears keep their flags because their bounds come from their areas, not from prepared
        // data; draws must be prepared again on their next access.
        if (!command.clear) {
            command.prepared = false;
            command.boundsKnown = false;
        }
    }
}

void FrameRecord::MarkAllDrawn() {
    ReleaseTextures(firstHeldState_);
    // Moving firstHeldState_ to the end also stops AddDraw from reusing a released state.
    firstHeldState_ = states_.size();
    firstWaiting_ = commands_.size();
}

void FrameRecord::AddClear(std::span<const kol::IntRect> areas, D3DCOLOR color, const kol::IntRect& target) {
    if (areas.empty()) {
        return;
    }
    // A clear that covers the whole target hides everything recorded before it, so the record is
    // emptied first.
    const bool full = std::any_of(areas.begin(), areas.end(),
                                  [&target](const kol::IntRect& area) { return area == target; });
    if (full) {
        Clear();
    }
    Command clear;
    clear.clear = true;
    clear.color = color;
    clear.first = static_cast<std::uint32_t>(areas_.size());
    clear.count = static_cast<std::uint32_t>(areas.size());
    clear.bounds = areas.front();
    // Bounds are the union of the areas: {0,0,10,10} and {5,5,20,8} give {0,0,20,10}.
    for (const kol::IntRect& area : areas) {
        clear.bounds = {std::min(clear.bounds.left, area.left), std::min(clear.bounds.top, area.top),
                        std::max(clear.bounds.right, area.right), std::max(clear.bounds.bottom, area.bottom)};
    }
    clear.boundsKnown = true;
    areas_.insert(areas_.end(), areas.begin(), areas.end());
    commands_.push_back(clear);
    // Once set, the flag stays set until Clear.
    startsWithFullClear_ = startsWithFullClear_ || full;
}

namespace {

// Storage that grows only, by half again at a time, so that a frame like the last one fits
// without new memory and the spare room stays small.
template <typename T>
void Grow(std::vector<T>& storage, std::size_t needed) {
    if (storage.size() < needed) {
        // Example: with a size of 100 and 120 needed, this reserves 150 and sizes to 120; storage
        // never shrinks here.
        storage.reserve(std::max(needed, storage.size() + storage.size() / 2));
        storage.resize(needed);
    }
}

std::size_t Append(std::vector<BYTE>& storage, std::size_t& used, std::span<const BYTE> bytes) {
    const std::size_t at = used;
    used += bytes.size();
    // Size can exceed used when it was left over from an earlier frame, in which case Grow does
    // nothing.
    Grow(storage, used);
    if (!bytes.empty()) {
        std::memcpy(storage.data() + at, bytes.data(), bytes.size());
    }
    // An offset is returned rather than a pointer because the next Append may move the storage.
    return at;
}

}  // namespace

void FrameRecord::AddDraw(const DrawState& state, const DrawInput& input) {
    // A state is shared with the previous draw only if it is equal and not yet released; a new
    // state takes a hold on each texture it names.
    if (states_.size() == firstHeldState_ || !(states_.back() == state)) {
        states_.push_back(state);
        for (TextureUse& use : states_.back().textures) {
            if (use.texture != nullptr) {
                use.texture->HoldForDraw();
            }
        }
    }
    Command draw;
    draw.state = static_cast<std::uint32_t>(states_.size() - 1);
    draw.firstVertexByte = Append(vertexBytes_, vertexBytesUsed_, input.vertices);
    draw.vertexCount = static_cast<std::uint32_t>(input.vertexCount);
    draw.firstIndexByte = Append(indexBytes_, indexBytesUsed_, input.indices);
    draw.indexBytes = static_cast<std::uint32_t>(input.indices.size());
    draw.indexSize = input.indexSize;
    draw.minIndex = input.minIndex;
    draw.type = input.type;
    draw.primitiveCount = input.primitiveCount;
    commands_.push_back(draw);
    vertexCount_ += input.vertexCount;
}

template <typename VertexOf>
void FrameRecord::AddTriangles(const Command& draw, const ScreenVertex* screen, DWORD cull,
                               VertexOf vertexOf) const {
    for (std::size_t primitive = 0; primitive < draw.primitiveCount; ++primitive) {
        const Corners corners = GetCorners(draw.type, primitive);
        const Triangle triangle{vertexOf(corners.first), vertexOf(corners.second), vertexOf(corners.third)};
        // A corner that names no vertex drops the triangle before the cull test reads any screen
        // vertex.
        if (triangle[0] == kNoVertex || triangle[1] == kNoVertex || triangle[2] == kNoVertex ||
            IsCulled(screen[triangle[0]], screen[triangle[1]], screen[triangle[2]], cull)) {
            continue;
        }
        triangles_.push_back(triangle);
    }
}

// The draw's screen vertices, then its triangles: indices outside the draw's vertices name
// no vertex, and their triangles are skipped, as are the triangles the cull mode drops.
void FrameRecord::Prepare(const Command& draw) const {
    if (draw.prepared) {
        return;
    }
    const DrawState& state = GetState(draw);
    // Screen vertices are appended for this draw before its triangles, because the cull test in
    // AddTriangles reads them.
    draw.firstScreenVertex = static_cast<std::uint32_t>(screenUsed_);
    screenUsed_ += draw.vertexCount;
    Grow(screen_, screenUsed_);
    ScreenVertex* const screen = screen_.data() + draw.firstScreenVertex;
    MakeScreenVertices(VertexLayout(state.vertexFormat), vertexBytes_.data() + draw.firstVertexByte,
                       state.stride, draw.vertexCount, state.transform, state.clip, screen);
    draw.firstTriangle = static_cast<std::uint32_t>(triangles_.size());
    const BYTE* indices = indexBytes_.data() + draw.firstIndexByte;
    // Without indices the corner number is the vertex itself; otherwise indices are read as 2
    // bytes, and any other index size as 4 bytes.
    if (draw.indexBytes == 0) {
        AddTriangles(draw, screen, state.cull,
                     [](std::size_t corner) { return static_cast<std::uint32_t>(corner); });
    } else if (draw.indexSize == 2) {
        AddTriangles(draw, screen, state.cull,
                     IndexReader<std::uint16_t>{indices, draw.minIndex, draw.vertexCount});
    } else {
        AddTriangles(draw, screen, state.cull,
                     IndexReader<std::uint32_t>{indices, draw.minIndex, draw.vertexCount});
    }
    draw.triangleCount = static_cast<std::uint32_t>(triangles_.size() - draw.firstTriangle);
    draw.prepared = true;
}

const kol::IntRect& FrameRecord::GetBounds(const Command& command) const {
    if (!command.boundsKnown) {
        Extent extent;
        // Every vertex of the draw counts here, including those that no kept triangle uses.
        for (const ScreenVertex& vertex : GetVertices(command)) {
            extent.Add(vertex);
        }
        // A draw with no triangles left covers nothing.
        command.bounds = command.triangleCount == 0 ? kol::IntRect{} : extent.Cover(GetState(command).clip);
        command.boundsKnown = true;
    }
    return command.bounds;
}

std::span<const kol::IntRect> FrameRecord::GetAreas(const Command& clear) const {
    return {areas_.data() + clear.first, clear.count};
}

std::span<const Triangle> FrameRecord::GetTriangles(const Command& draw) const {
    // Spans from these readers can be invalidated when a later Prepare of another draw grows
    // screen_ or triangles_.
    Prepare(draw);
    return {triangles_.data() + draw.firstTriangle, draw.triangleCount};
}

std::span<const ScreenVertex> FrameRecord::GetVertices(const Command& draw) const {
    Prepare(draw);
    return {screen_.data() + draw.firstScreenVertex, draw.vertexCount};
}

bool FrameRecord::IsSameCommand(const Command& command, const FrameRecord& other,
                                const Command& otherCommand) const {
    const Command& x = command;
    const Command& y = otherCommand;
    if (x.clear || y.clear) {
        // A clear never matches a draw; two clears match on colour and on identical areas.
        return x.clear == y.clear && x.color == y.color && SameBytes(GetAreas(x), other.GetAreas(y));
    }
    // The vertex bytes compared are vertexCount times the stride, starting at each draw's own
    // offset.
    const std::size_t vertexBytes = static_cast<std::size_t>(x.vertexCount) * GetState(x).stride;
    return x.vertexCount == y.vertexCount && x.indexBytes == y.indexBytes && x.indexSize == y.indexSize &&
           x.minIndex == y.minIndex && x.type == y.type && x.primitiveCount == y.primitiveCount &&
           GetState(x) == other.GetState(y) &&
           SameBytes(vertexBytes_.data() + x.firstVertexByte, other.vertexBytes_.data() + y.firstVertexByte,
                     vertexBytes) &&
           SameBytes(indexBytes_.data() + x.firstIndexByte, other.indexBytes_.data() + y.firstIndexByte,
                     x.indexBytes);
}

std::size_t FrameRecord::GetMemoryBytes() const {
    // Capacities are counted, so reserved but unused room is included.
    return commands_.capacity() * sizeof(Command) + states_.capacity() * sizeof(DrawState) +
           areas_.capacity() * sizeof(kol::IntRect) + vertexBytes_.capacity() + indexBytes_.capacity() +
           screen_.capacity() * sizeof(ScreenVertex) + triangles_.capacity() * sizeof(Triangle);
}

namespace {

// How far ahead of a differing element MatchInOrder looks for the next pair of equal ones.
constexpr std::size_t kLookAhead = 8;

// Pairs the elements of two sequences in order: equal ones, found at most kLookAhead apart, and
// otherwise the next of each. Hands on the elements that are not paired with an equal one:
// differ(index in the first or none, index in the second or none).
template <typename Same, typename Differ>
void MatchInOrder(std::size_t countA, std::size_t countB, Same same, Differ differ) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < countA && b < countB) {
        if (same(a, b)) {
            ++a;
            ++b;
            continue;
        }
        std::size_t skipA = 0;
        std::size_t skipB = 0;
        // At each distance the first sequence is tried before the second, and the search stops at
        // the first hit.
        for (std::size_t ahead = 1; ahead <= kLookAhead && skipA == 0 && skipB == 0; ++ahead) {
            if (a + ahead < countA && same(a + ahead, b)) {
                skipA = ahead;
            } else if (b + ahead < countB && same(a, b + ahead)) {
                skipB = ahead;
            }
        }
        if (skipA == 0 && skipB == 0) {
            // With no match nearby, the current pair is reported together as differing.
            differ(a++, b++);
        }
        // Example: [p,q,r] against [p,x,q,r] pairs p, finds q one ahead in the second, reports
        // (none, 1), then pairs q and r.
        for (; skipA > 0; --skipA) {
            differ(a++, kNone);
        }
        for (; skipB > 0; --skipB) {
            differ(kNone, b++);
        }
    }
    // Whatever is left in either sequence is unpaired.
    for (; a < countA; ++a) {
        differ(a, kNone);
    }
    for (; b < countB; ++b) {
        differ(kNone, b);
    }
}

void AddTriangle(const FrameRecord& record, const FrameRecord::Command& draw, std::size_t triangle,
                 ChangedRects& changes) {
    const std::span<const ScreenVertex> vertices = record.GetVertices(draw);
    // Only this triangle's three corners form the extent, which is then cut to the draw's clip.
    Extent extent;
    for (const std::uint32_t corner : record.GetTriangles(draw)[triangle]) {
        extent.Add(vertices[corner]);
    }
    changes.Add(extent.Cover(record.GetState(draw).clip));
}

// Two draws of one state differ where their triangles that are not paired with equal ones lie.
void AddDifferingTriangles(const FrameRecord& before, const FrameRecord::Command& drawBefore,
                           const FrameRecord& after, const FrameRecord::Command& drawAfter,
                           ChangedRects& changes) {
    const std::span<const Triangle> trianglesBefore = before.GetTriangles(drawBefore);
    const std::span<const Triangle> trianglesAfter = after.GetTriangles(drawAfter);
    const std::span<const ScreenVertex> verticesBefore = before.GetVertices(drawBefore);
    const std::span<const ScreenVertex> verticesAfter = after.GetVertices(drawAfter);
    MatchInOrder(
        trianglesBefore.size(), trianglesAfter.size(),
        [&](std::size_t a, std::size_t b) {
            return SameTriangle(verticesBefore, trianglesBefore[a], verticesAfter, trianglesAfter[b]);
        },
        [&](std::size_t a, std::size_t b) {
            // Both sides are added: the place where the old triangle was must be redrawn, and so
            // must the place where the new one is.
            if (a < trianglesBefore.size()) {
                AddTriangle(before, drawBefore, a, changes);
            }
            if (b < trianglesAfter.size()) {
                AddTriangle(after, drawAfter, b, changes);
            }
        });
}

}  // namespace

// A pixel that no command left unpaired can reach is made by the same commands in the same
// order in both records, since the pairing keeps the order; likewise for the triangles of two
// paired draws of one state.
void FrameRecord::FindChanges(const FrameRecord& before, const FrameRecord& after, ChangedRects& changes) {
    const std::vector<Command>& commandsBefore = before.commands_;
    const std::vector<Command>& commandsAfter = after.commands_;
    MatchInOrder(
        commandsBefore.size(), commandsAfter.size(),
        [&](std::size_t a, std::size_t b) {
            return before.IsSameCommand(commandsBefore[a], after, commandsAfter[b]);
        },
        [&](std::size_t a, std::size_t b) {
            const Command* x = a < commandsBefore.size() ? &commandsBefore[a] : nullptr;
            const Command* y = b < commandsAfter.size() ? &commandsAfter[b] : nullptr;
            // Unpaired draws of equal state are compared triangle by triangle, which can give far
            // smaller rectangles than their whole bounds.
            if (x != nullptr && y != nullptr && !x->clear && !y->clear &&
                before.GetState(*x) == after.GetState(*y)) {
                AddDifferingTriangles(before, *x, after, *y, changes);
                return;
            }
            if (x != nullptr) {
                // Otherwise the whole bounds of each side count as changed; for a clear, those are
                // the union of its areas.
                changes.Add(before.GetBounds(*x));
            }
            if (y != nullptr) {
                changes.Add(after.GetBounds(*y));
            }
        });
}

}  // namespace host::d3d8
