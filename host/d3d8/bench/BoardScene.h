#pragma once

#include <cstdint>
#include <vector>

#include "host/d3d8/Direct3D.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8::bench {

// One frame of a board: a full-screen opaque background, then 400 alpha-blended,
// colour-modulated 64x64 sprites (about 2.4 million pixels in all), drawn as the
// engine draws: the texture modulated by the vertex colour and then by the texture
// factor, whose alpha below 255 leaves the background (on a target without alpha)
// as its texels.
inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
inline constexpr int kSprites = 400;
inline constexpr int kSpriteSide = 64;
inline constexpr D3DCOLOR kTextureFactor = 0xF0FFFFFF;

// Texels 0xAARRGGBB, not premultiplied: a soft disc for sprites (transparent
// corners, a graded rim), an opaque pattern for the background.
std::vector<std::uint32_t> MakeTexels(int width, int height, bool round);

struct SpritePlace {
    int left = 0;
    int top = 0;
    D3DCOLOR color = 0;  // the vertex colour
};
SpritePlace PlaceSprite(int index);

// The bytes the frame moves: the background read and written once, each sprite's
// texels and the pixels under it read and those pixels written.
double FrameBytes();

// The pixels the frame paints when every quad's corners are scaled by scale from the
// target's top left corner: the background's and each sprite's, inside the target.
double FramePixels(float scale);

// The board on our software device: a back buffer without alpha, indexed quads,
// linear filtering and clamped addressing. At a scale other than 1 every quad's corners
// are scaled from the target's top left corner, as a window of another size draws the
// board, so that every sprite is sampled between its texels.
class DeviceBoard {
public:
    explicit DeviceBoard(float scale = 1);
    DeviceBoard(const DeviceBoard&) = delete;
    DeviceBoard& operator=(const DeviceBoard&) = delete;
    ~DeviceBoard();

    void DrawFrame();
    // The back buffer as 0xXXRRGGBB values.
    std::vector<std::uint32_t> Pixels() { return fixture_.ReadBackBuffer(); }

private:
    testing::DeviceFixture fixture_{kWidth, kHeight};
    IDirect3DDevice8& device_ = fixture_.Device();
    IDirect3DTexture8* background_ = nullptr;
    IDirect3DTexture8* sprite_ = nullptr;
    IDirect3DVertexBuffer8* vertices_ = nullptr;
    IDirect3DIndexBuffer8* indices_ = nullptr;
};

}  // namespace host::d3d8::bench
