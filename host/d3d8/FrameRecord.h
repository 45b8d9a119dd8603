#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/Rasterizer.h"
#include "host/d3d8/Types.h"

namespace host::d3d8 {

class ChangedRects;
class IDirect3DTexture8;

// The texture a stage samples, known by a serial number no other texture gets and the
// version of its content, and how the stage samples it. A stage without a texture has serial 0.
struct TextureUse {
    IDirect3DTexture8* texture = nullptr;  // held while draws of the state wait to be drawn
    std::uint64_t serial = 0;
    std::uint64_t version = 0;
    bool linear = false;
    bool clampU = true;
    bool clampV = true;
};

// What a draw's pixels depend on besides its triangles and what lies under them.
struct DrawState {
    PixelProgram program;  // its stages have no samplers: those come from the textures
    std::array<TextureUse, kMaxStages> textures;
    kol::IntRect clip;  // the viewport, inside the target
};

// Indices into the vertices of a triangle's draw.
using Triangle = std::array<std::uint32_t, 3>;

// The clears and draws of one frame into one target, in order, with what the rasterizer
// needs to draw them again (screen vertices, the triangles left after culling, the pixel
// program, the textures) and the pixels each may change. Two records are compared to find
// where their pictures may differ: a pixel that no differing clear or triangle can reach
// is made by the same clears and triangles, in the same order, in both.
class FrameRecord {
public:
    struct Command {
        bool clear = false;
        D3DCOLOR color = 0;       // a clear's
        std::uint32_t state = 0;  // a draw's, in the record's states
        std::uint32_t first = 0;  // the first triangle of a draw, or area of a clear
        std::uint32_t count = 0;  // triangles or areas
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        // Every pixel it may change: a clear's areas, a draw's vertices inside its clip;
        // found when first asked for, which only a frame that changed does.
        mutable kol::IntRect bounds;
        mutable bool boundsKnown = false;
    };

    FrameRecord() = default;
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;
    ~FrameRecord();

    // Drops every command and lets go of the textures; the storage stays for the next frame.
    void Clear();
    void Swap(FrameRecord& other);

    // A clear of areas inside the target. One that covers the whole target makes every
    // command before it unseen, and drops them.
    void AddClear(std::span<const kol::IntRect> areas, D3DCOLOR color, const kol::IntRect& target);
    // A draw is made of storage for its vertices, then its triangles, then its state. A draw
    // without triangles is dropped. The state's textures are held until drawn or dropped.
    ScreenVertex* AddVertices(std::size_t count);
    void AddTriangle(const Triangle& triangle) { triangles_.push_back(triangle); }
    void EndDraw(const DrawState& state);

    // The commands from this one on wait to be drawn.
    std::size_t GetFirstWaiting() const { return firstWaiting_; }
    bool HasWaiting() const { return firstWaiting_ < commands_.size(); }
    // Every command has been drawn: the textures are let go, the commands stay for comparison.
    void MarkAllDrawn();
    // Whether the first command is a clear of the whole target, so that the picture depends
    // on the commands alone and not on what the target held before.
    bool StartsWithFullClear() const { return startsWithFullClear_; }

    const std::vector<Command>& GetCommands() const { return commands_; }
    const DrawState& GetState(const Command& draw) const { return states_[draw.state]; }
    const kol::IntRect& GetBounds(const Command& command) const;
    std::span<const kol::IntRect> GetAreas(const Command& clear) const;
    std::span<const Triangle> GetTriangles(const Command& draw) const;
    std::span<const ScreenVertex> GetVertices(const Command& draw) const;
    std::size_t GetVertexCount() const { return vertices_.size(); }
    // The bytes the record keeps, its spare storage included.
    std::size_t GetMemoryBytes() const;

    // Adds where the pictures of the two records may differ, when both are drawn over the
    // same pixels: the bounds of the commands between their common first and last ones, and
    // within draws of one state that differ, of the triangles between their common first and
    // last triangles.
    static void FindChanges(const FrameRecord& before, const FrameRecord& after, ChangedRects& changes);

private:
    void ReleaseTextures(std::size_t firstState);

    std::vector<Command> commands_;
    std::vector<DrawState> states_;
    std::vector<ScreenVertex> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<kol::IntRect> areas_;
    std::size_t firstWaiting_ = 0;
    std::size_t firstHeldState_ = 0;  // states before this one no longer hold their textures
    std::size_t drawVertices_ = 0;    // where the open draw's vertices start
    std::size_t drawTriangles_ = 0;   // and its triangles
    bool startsWithFullClear_ = false;
};

bool operator==(const DrawState& a, const DrawState& b);

}  // namespace host::d3d8
