#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace kol::testing {

// The scene both back ends draw for their picture tests, in a window of this mode.
inline constexpr VideoMode kTestSceneMode{256, 192, 32};

// Draws one frame, from BeginFrame to EndFrame, over a grey background: a blue
// rectangle, a rotated and alpha-blended sprite over it, a DXT1 texture, and the
// content of a texture render target. The caller presents it.
void DrawTestScene(Renderer& renderer);

// The scene's texture render target, drawn within a frame: a yellow ground and
// a magenta rectangle; it is presented, and the window becomes the target again.
void DrawIntoTestTarget(Renderer& renderer, PrimitiveRenderer& quads,
                        const RefCounterPtr<RenderTarget>& target);
// Shows the target's content in its place in the scene, at (176, 112).
void DrawTargetContent(PrimitiveRenderer& quads, TextureRenderTarget& target);

// A picture read back from a device: rows top-down, R, G, B, A bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[static_cast<size_t>((y * width + x) * 4)]; }
};

// True when KOL_UPDATE_GOLDEN=1 asks picture tests to rewrite their references.
bool IsGoldenUpdateRequested();

// The reference picture of tests/data; an empty picture when it cannot be read.
Picture LoadReferencePicture(const std::string& name);
// Writes the picture as tests/data/<name>; false on failure.
bool WriteReferencePicture(const std::string& name, const Picture& picture);

// The largest difference of the red, green and blue channels of two pixels.
int ChannelDistance(const uint8_t* a, const uint8_t* b);
// How many pixels of two pictures of one size differ by more than the threshold.
int CountDifferingPixels(const Picture& a, const Picture& b, int threshold);

}  // namespace kol::testing
