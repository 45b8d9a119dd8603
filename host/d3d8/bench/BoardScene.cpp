/*
 * Builds a benchmark scene on a test device: a background quad over the whole target, then
 * kSprites sprite quads blended by alpha, all scaled by one factor and drawn from one vertex
 * buffer and one index buffer. MakeTexels and PlaceSprite make the textures, places and colours
 * from fixed formulas, so every run draws the same frame. FramePixels counts the pixels a frame
 * covers and FrameBytes adds up texel bytes from the texture areas. The DeviceBoard constructor
 * fills the buffers and sets the lasting state once; DrawFrame then draws the background without
 * blending and all the sprites in one blended call.
 */
#include "host/d3d8/bench/BoardScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::d3d8::bench {

namespace {

using testing::kSpriteFormat;
using Vertex = testing::SpriteVertex;

// Corners are scaled and then moved half a pixel up and left, so that pixel and texel centres line
// up. For example, left 10 at scale 2 becomes 19.5. The corner order top-left, top-right,
// bottom-left, bottom-right matches the index pattern 0,1,2 and 1,3,2.
void AddQuad(std::vector<Vertex>& vertices, float left, float top, float width, float height, float scale,
             D3DCOLOR color) {
    const float right = (left + width) * scale - 0.5f;
    const float bottom = (top + height) * scale - 0.5f;
    left = left * scale - 0.5f;
    top = top * scale - 0.5f;
    vertices.insert(vertices.end(), {{left, top, 0, color, 0, 0},
                                     {right, top, 0, color, 1, 0},
                                     {left, bottom, 0, color, 0, 1},
                                     {right, bottom, 0, color, 1, 1}});
}

template <typename Buffer>
void Fill(Buffer& buffer, const void* data, std::size_t bytes) {
    BYTE* target = nullptr;
    buffer.Lock(0, 0, &target, 0);
    std::memcpy(target, data, bytes);
    buffer.Unlock();
}

// The pixel centres from first to last - 1 scaled, on a line of size pixels.
double CoveredPixels(int first, int last, float scale, int size) {
    // Gives the first pixel whose centre lies at or past the scaled, half-pixel-shifted edge. For
    // example, at scale 1.5 the edges 0 and 10 give ceil(-0.5) = 0 and ceil(14.5) = 15, which is
    // 15 pixels.
    auto firstCentre = [scale, size](int edge) {
        return std::clamp(static_cast<int>(std::ceil(static_cast<float>(edge) * scale - 0.5f)), 0, size);
    };
    return firstCentre(last) - firstCentre(first);
}

}  // namespace

std::vector<std::uint32_t> MakeTexels(int width, int height, bool round) {
    std::vector<std::uint32_t> texels;
    texels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // dx and dy are twice the offset from the centre, so they stay whole numbers. At the
            // middle of an edge dx² is about width², which makes distance about 255, so a round
            // texture's alpha falls to 0 there. For example, at width 32 the corner (0,0) gives
            // 1922 x 255 / 1024 = 478, clamped to alpha 0.
            const int dx = 2 * x - width + 1;
            const int dy = 2 * y - height + 1;
            const int distance = (dx * dx + dy * dy) * 255 / (width * width);
            const std::uint32_t alpha =
                round ? static_cast<std::uint32_t>(255 - std::min(255, distance)) : 255;
            // A, R, G, B from the high byte down. Red and green step by 4 a texel and wrap every
            // 64 texels; blue stays at 0x80.
            texels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 4 & 255) << 16 |
                             static_cast<std::uint32_t>(y * 4 & 255) << 8 | 0x80);
        }
    }
    return texels;
}

SpritePlace PlaceSprite(int index) {
    // Alpha 0xC0 and green 0xFF. For example, index 3 gives red 0x20 + 3 x 0x1F = 0x7D and blue
    // 0xFF - 0x60 = 0x9F. Red goes no higher than 0xDA.
    const auto color = 0xC0000000 | static_cast<D3DCOLOR>(0x20 + index % 7 * 0x1F) << 16 | 0xFF00 |
                       static_cast<D3DCOLOR>(0xFF - index % 5 * 0x20);
    // The modulo keeps each sprite whole inside the target.
    return {index * 37 % (kWidth - kSpriteSide), index * 53 % (kHeight - kSpriteSide), color};
}

double FramePixels(float scale) {
    double pixels = CoveredPixels(0, kWidth, scale, kWidth) * CoveredPixels(0, kHeight, scale, kHeight);
    // Overlapping sprites are counted once each, because each is drawn.
    for (int i = 0; i < kSprites; ++i) {
        const SpritePlace place = PlaceSprite(i);
        pixels += CoveredPixels(place.left, place.left + kSpriteSide, scale, kWidth) *
                  CoveredPixels(place.top, place.top + kSpriteSide, scale, kHeight);
    }
    return pixels;
}

double FrameBytes() {
    const double background = 2.0 * kWidth * kHeight * 4;
    const double sprites = 3.0 * kSprites * kSpriteSide * kSpriteSide * 4;
    return background + sprites;
}

DeviceBoard::DeviceBoard(float scale)
    : background_(fixture_.MakeTexture(kWidth, kHeight, MakeTexels(kWidth, kHeight, false))),
      sprite_(fixture_.MakeTexture(kSpriteSide, kSpriteSide, MakeTexels(kSpriteSide, kSpriteSide, true))) {
    std::vector<Vertex> vertices;
    AddQuad(vertices, 0, 0, kWidth, kHeight, scale, 0xFFFFFFFF);
    for (int i = 0; i < kSprites; ++i) {
        const SpritePlace place = PlaceSprite(i);
        AddQuad(vertices, static_cast<float>(place.left), static_cast<float>(place.top), kSpriteSide,
                kSpriteSide, scale, place.color);
    }
    device_.CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY,
                               kSpriteFormat, D3DPOOL_MANAGED, &vertices_);
    Fill(*vertices_, vertices.data(), vertices.size() * sizeof(Vertex));
    std::vector<std::uint16_t> quadIndices;
    // Quad 0 is the background and quads 1 to kSprites are the sprites, so there are kSprites + 1
    // quads. The 16-bit indices need kSprites x 4 + 3 to be at most 65535.
    for (std::uint16_t quad = 0; quad <= kSprites; ++quad) {
        const std::uint16_t first = quad * 4;
        quadIndices.insert(quadIndices.end(),
                           {first, std::uint16_t(first + 1), std::uint16_t(first + 2),
                            std::uint16_t(first + 1), std::uint16_t(first + 3), std::uint16_t(first + 2)});
    }
    device_.CreateIndexBuffer(static_cast<UINT>(quadIndices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                              D3DPOOL_MANAGED, &indices_);
    Fill(*indices_, quadIndices.data(), quadIndices.size() * 2);

    // Every frame drawn at once and whole: what is measured is the drawing.
    device_.SetRedrawChangesOnly(false);
    // The fixture's projection covers the pixels; lighting and culling are off.
    device_.SetStreamSource(0, vertices_, sizeof(Vertex));
    device_.SetVertexShader(kSpriteFormat);
    // The texture modulated by the vertex colour, then by the texture factor; linear filtering.
    fixture_.UseTexture(background_, true);
    fixture_.UseTextureFactor(kTextureFactor);
}

DeviceBoard::~DeviceBoard() {
    // Unbinding before the releases leaves the device pointing at no released buffer.
    device_.SetStreamSource(0, nullptr, 0);
    device_.SetIndices(nullptr, 0);
    indices_->Release();
    vertices_->Release();
}

void DeviceBoard::DrawFrame() {
    device_.BeginScene();
    device_.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device_.SetTexture(0, background_);
    device_.SetIndices(indices_, 0);
    // minIndex 0 with 4 vertices and 2 triangles: the background quad only.
    device_.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2);
    device_.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    // Sprites are blended by their alpha: source x alpha + destination x (1 - alpha).
    device_.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_.SetTexture(0, sprite_);
    // A base vertex of 4 adds four to every index, so the index pattern of quads 0 onward draws
    // the vertices from 4 onward, which are the sprites.
    device_.SetIndices(indices_, 4);
    device_.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, kSprites * 4, 0, kSprites * 2);
    device_.EndScene();
}

}  // namespace host::d3d8::bench
