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

// What a draw's pixels depend on besides its vertices and what lies under them.
struct DrawState {
    PixelProgram program;  // its stages have no samplers: those come from the textures
    std::array<TextureUse, kMaxStages> textures;
    kol::IntRect clip;    // the viewport, inside the target
    D3DMATRIX transform;  // world, view and projection
    DWORD vertexFormat = 0;
    UINT stride = 0;
    DWORD cull = D3DCULL_NONE;
};

bool operator==(const DrawState& a, const DrawState& b);

// A draw's vertices as the stream holds them, and for an indexed draw its indices as the
// index buffer holds them, which name the vertices from minIndex on.
struct DrawInput {
    std::span<const BYTE> vertices;  // vertexCount vertices, the state's stride apart
    std::size_t vertexCount = 0;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    UINT primitiveCount = 0;
    std::span<const BYTE> indices;  // none: the vertices in order
    UINT indexSize = 2;
    UINT minIndex = 0;
};

// Indices into the screen vertices of a triangle's draw.
using Triangle = std::array<std::uint32_t, 3>;

// The clears and draws of one frame into one target, in order: what the rasterizer needs to
// draw them again, and the pixels each may change. A draw keeps its vertices and indices as
// given with what places them; its screen vertices and the triangles left after culling are
// made when it is first drawn or compared triangle by triangle, which only a frame that
// changed asks for. Two records are compared to find where their pictures may differ: a pixel
// that no differing clear or triangle can reach is made by the same clears and triangles, in
// the same order, in both.
class FrameRecord {
public:
    struct Command {
        bool clear = false;
        D3DCOLOR color = 0;       // a clear's
        std::uint32_t state = 0;  // a draw's, in the record's states
        std::uint32_t first = 0;  // the first area of a clear
        std::uint32_t count = 0;  // its areas
        std::size_t firstVertexByte = 0;
        std::uint32_t vertexCount = 0;
        std::size_t firstIndexByte = 0;
        std::uint32_t indexBytes = 0;
        UINT indexSize = 2;
        UINT minIndex = 0;
        D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
        UINT primitiveCount = 0;
        // Made when first asked for.
        mutable bool prepared = false;
        mutable std::uint32_t firstScreenVertex = 0;
        mutable std::uint32_t firstTriangle = 0;
        mutable std::uint32_t triangleCount = 0;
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
    // The state's textures are held until the draw is drawn or dropped.
    void AddDraw(const DrawState& state, const DrawInput& input);

    // The commands from this one on wait to be drawn.
    std::size_t GetFirstWaiting() const { return firstWaiting_; }
    bool HasWaiting() const { return firstWaiting_ < commands_.size(); }
    // Every command has been drawn: the textures are let go, the commands stay for comparison.
    void MarkAllDrawn();
    // Lets go of the screen vertices and triangles made so far, which are made again when asked
    // for, and hands their storage to the other record (which had made none).
    void HandPreparedStorageTo(FrameRecord& other);
    // Whether the first command is a clear of the whole target, so that the picture depends
    // on the commands alone and not on what the target held before.
    bool StartsWithFullClear() const { return startsWithFullClear_; }

    const std::vector<Command>& GetCommands() const { return commands_; }
    const DrawState& GetState(const Command& draw) const { return states_[draw.state]; }
    // Every pixel the command may change; empty for a draw whose triangles are all culled.
    const kol::IntRect& GetBounds(const Command& command) const;
    std::span<const kol::IntRect> GetAreas(const Command& clear) const;
    // A draw's screen vertices and its triangles after culling.
    std::span<const ScreenVertex> GetVertices(const Command& draw) const;
    std::span<const Triangle> GetTriangles(const Command& draw) const;
    // Whether the two commands draw the same: equal states and equal vertices and indices as given.
    bool IsSameCommand(const Command& command, const FrameRecord& other, const Command& otherCommand) const;
    std::size_t GetVertexCount() const { return vertexCount_; }
    // The bytes the record keeps, its spare storage included.
    std::size_t GetMemoryBytes() const;

    // Adds where the pictures of the two records may differ, when both are drawn over the
    // same pixels: the commands of the two are paired in order, equal with equal, and the
    // bounds of those left without an equal one are added; of two draws of one state paired
    // so, the triangles left without an equal one.
    static void FindChanges(const FrameRecord& before, const FrameRecord& after, ChangedRects& changes);

private:
    void Prepare(const Command& draw) const;
    template <typename VertexOf>
    void AddTriangles(const Command& draw, const ScreenVertex* screen, DWORD cull, VertexOf vertexOf) const;
    void ReleaseTextures(std::size_t firstState);

    std::vector<Command> commands_;
    std::vector<DrawState> states_;
    std::vector<kol::IntRect> areas_;
    // These grow only: the first ...Used_ of each are the record's.
    std::vector<BYTE> vertexBytes_;
    std::size_t vertexBytesUsed_ = 0;
    std::vector<BYTE> indexBytes_;
    std::size_t indexBytesUsed_ = 0;
    std::size_t vertexCount_ = 0;
    mutable std::vector<ScreenVertex> screen_;
    mutable std::size_t screenUsed_ = 0;
    mutable std::vector<Triangle> triangles_;
    std::size_t firstWaiting_ = 0;
    std::size_t firstHeldState_ = 0;  // states before this one no longer hold their textures
    bool startsWithFullClear_ = false;
};

}  // namespace host::d3d8
