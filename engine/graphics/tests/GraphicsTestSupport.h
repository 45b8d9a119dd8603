#pragma once

#include <cstring>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {

// A vertex of the sprites' format as the batcher hands it to the device.
struct SpriteVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(SpriteVertex) == 20);

// A recording renderer over an 800 x 600 window, whose visible world is (0, 0, 800, 600).
class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() : renderer(MakeRef<testing::RecordingRenderer>(window)) {}

    // An opaque image of the size, split into the frames side by side.
    RefCounterPtr<Texture> MakeTexture(int width, int height, int frames = 1, int flags = 0) {
        RefCounterPtr<Image> image(new Image(RGBA8888, width, height));
        std::vector<uint8_t>& bytes = image->GetPixelBytes();
        std::fill(bytes.begin(), bytes.end(), uint8_t{255});
        RefCounterPtr<Texture> texture;
        renderer->GetGraphicFactory().CreateTexture(flags, image, frames, texture);
        return texture;
    }

    RefCounterPtr<Sprite> MakeSprite(int width, int height, int frames = 1) {
        return MakeRef<Sprite>(renderer, MakeTexture(width, height, frames));
    }

    // Draws what the batcher collected.
    std::vector<testing::RecordedDraw>& FlushDraws() {
        renderer->EndFrame();
        return renderer->draws;
    }

    static std::vector<SpriteVertex> ReadVertices(const testing::RecordedDraw& draw) {
        std::vector<SpriteVertex> vertices(draw.vertices.size() / sizeof(SpriteVertex));
        std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(SpriteVertex));
        return vertices;
    }

    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer;
};

}  // namespace kol
