// Draws a scene of sprites through the Direct3D 8 back end over the software
// device and compares it byte for byte with the reference picture in
// tests/data. After a change to the drawing on purpose, rewrite it, look at it,
// and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/graphics/kol_graphics_tests --gtest_filter='SpritePictureTest.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/TexturePieces.h"
#include "engine/render/testing/SoftwareDXRenderer.h"

namespace kol {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 80;

void SetPixel(Image& image, int x, int y, const Color& color) {
    uint8_t* pixel = image.GetPixelAddress(x, y);
    pixel[0] = color.red;
    pixel[1] = color.green;
    pixel[2] = color.blue;
    pixel[3] = color.alpha;
}

void FillImage(Image& image, const IntRect& rect, const Color& color) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            SetPixel(image, x, y, color);
        }
    }
}

// Four 16 x 16 frames side by side, each of its own colour, with a white
// diagonal from the top-left corner.
RefCounterPtr<Image> MakeStripImage() {
    const Color colors[4] = {{200, 40, 40, 255}, {40, 160, 40, 255}, {40, 80, 220, 255}, {220, 180, 30, 255}};
    auto image = MakeRef<Image>(RGBA8888, 64, 16);
    for (int frame = 0; frame < 4; ++frame) {
        FillImage(*image, {frame * 16, 0, frame * 16 + 16, 16}, colors[frame]);
        for (int i = 0; i < 16; ++i) {
            SetPixel(*image, frame * 16 + i, i, {255, 255, 255, 255});
        }
    }
    return image;
}

// An atlas page of red, the colour that must never show, holding one entry:
// a 16 x 16 checker of cyan and purple with a yellow border at (20, 4).
RefCounterPtr<Image> MakeAtlasPage() {
    auto image = MakeRef<Image>(RGBA8888, 64, 32);
    FillImage(*image, {0, 0, 64, 32}, {255, 0, 0, 255});
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            const bool cyan = (x / 4 + y / 4) % 2 == 0;
            const Color color = border ? Color{255, 230, 0, 255}
                                : cyan ? Color{0, 200, 200, 255}
                                       : Color{120, 40, 160, 255};
            SetPixel(*image, 20 + x, 4 + y, color);
        }
    }
    return image;
}

// 16 x 16 in four quadrants, white at the top left, so that turns and mirrors show.
RefCounterPtr<Image> MakeQuadrantImage() {
    auto image = MakeRef<Image>(RGBA8888, 16, 16);
    FillImage(*image, {0, 0, 8, 8}, {255, 255, 255, 255});
    FillImage(*image, {8, 0, 16, 8}, {240, 120, 0, 255});
    FillImage(*image, {0, 8, 8, 16}, {30, 60, 200, 255});
    FillImage(*image, {8, 8, 16, 16}, {20, 150, 60, 255});
    return image;
}

// A 48 x 8 bar growing brighter from left to right.
RefCounterPtr<Image> MakeBarImage() {
    auto image = MakeRef<Image>(RGBA8888, 48, 8);
    for (int x = 0; x < 48; ++x) {
        FillImage(*image, {x, 0, x + 1, 8}, {0, static_cast<uint8_t>(80 + x * 3), 40, 255});
    }
    return image;
}

class SpritePictureTest : public ::testing::Test {
protected:
    RefCounterPtr<Texture> MakeTexture(const RefCounterPtr<Image>& image, int frames) {
        RefCounterPtr<Texture> texture;
        dx.GetRenderer()->GetGraphicFactory().CreateTexture(kTextureKeepWholeRect, image, frames, texture);
        return texture;
    }

    RefCounterPtr<Sprite> MakeSprite(const RefCounterPtr<Texture>& texture, float x, float y) {
        auto sprite = MakeRef<Sprite>(dx.GetRenderer(), texture);
        sprite->SetInterpolation(false);
        sprite->GetPlacement().positions[0] = {x, y};
        return sprite;
    }

    // A backdrop that shows the extent a sprite claims, drawn before it.
    void DrawBackdrop(float x, float y, float width, float height) {
        FillRect backdrop(dx.GetRenderer(), width, height, {70, 70, 80, 255});
        backdrop.GetPlacement().positions[0] = {x, y};
        backdrop.Draw();
    }

    testing::SoftwareDXRenderer dx{kWidth, kHeight};
};

// Top row, left to right: frame 2 of a strip; a trimmed atlas entry inside its
// whole frame (the backdrop); a sprite turned by 30 degrees about its middle;
// the same sprite scaled by (2, 1.5). Bottom row: the sprite cross-faded half
// way into frame 1 of the strip; a bar showing three quarters of itself over a
// backdrop of its whole length; the strip's frame 3 at half alpha over the
// white of another sprite.
TEST_F(SpritePictureTest, TheSpriteScene) {
    const RefCounterPtr<Texture> strip = MakeTexture(MakeStripImage(), 4);
    const RefCounterPtr<Texture> page = MakeTexture(MakeAtlasPage(), 1);
    const RefCounterPtr<Texture> quadrants = MakeTexture(MakeQuadrantImage(), 1);
    const RefCounterPtr<Texture> bar = MakeTexture(MakeBarImage(), 1);

    const RefCounterPtr<Sprite> frame = MakeSprite(strip, 8, 8);
    frame->SetFramePosition(2.5f);

    const RefCounterPtr<Sprite> trimmed =
        MakeRef<Sprite>(dx.GetRenderer(), page, IntRect{20, 4, 36, 20}, IntRect{16, 0, 40, 24});
    trimmed->SetInterpolation(false);
    trimmed->GetPlacement().positions[0] = {36, 4};

    const RefCounterPtr<Sprite> turned = MakeSprite(quadrants, 84, 16);
    turned->GetPlacement().center = {0.5f, 0.5f};
    turned->SetRotation(30, 0);

    const RefCounterPtr<Sprite> scaled = MakeSprite(quadrants, 112, 4);
    scaled->SetScale(2, 1.5f, 0);

    const RefCounterPtr<Sprite> faded = MakeSprite(quadrants, 8, 48);
    const RefCounterPtr<Sprite> receiver = MakeSprite(strip, 0, 0);
    receiver->SetFramePosition(1);

    const RefCounterPtr<Sprite> part = MakeSprite(bar, 40, 52);
    Sprite::SetVisiblePart(*part, kFillLeftRight, 0.5f, 0.25f);

    const RefCounterPtr<Sprite> under = MakeSprite(quadrants, 104, 44);
    const RefCounterPtr<Sprite> translucent = MakeSprite(strip, 108, 48);
    translucent->SetFramePosition(3);
    translucent->SetAlpha(0.5f, 0);

    ASSERT_TRUE(dx.GetRenderer()->BeginFrame());
    dx.GetRenderer()->Clear({30, 30, 36, 255});
    frame->Draw();
    DrawBackdrop(36, 4, 24, 24);
    trimmed->Draw();
    turned->Draw();
    scaled->Draw();
    receiver->DrawBlended(*faded, 0.5f);
    DrawBackdrop(40, 52, 48, 8);
    part->Draw();
    under->Draw();
    translucent->Draw();
    dx.GetRenderer()->EndFrame();

    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/sprite_scene.png",
                                    dx.ReadBackBuffer());
}

}  // namespace
}  // namespace kol
