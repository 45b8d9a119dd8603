// Draws a sprite that a timeline moves, turns, grows and fades through the
// Direct3D 8 back end over the software device, at the start, the middle and
// the end of the timeline, and compares each picture byte for byte with its
// reference in tests/data. After a change to the drawing on purpose, rewrite
// them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/ui/kol_ui_tests --gtest_filter='TimelinePicture.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/graphics/FillRect.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/Image.h"
#include "engine/render/TexturePieces.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/ui/TimelineAnimation.h"
#include "engine/ui/TimelineObject.h"

namespace kol {
namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 64;

void FillImage(Image& image, const IntRect& rect, const Color& color) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            uint8_t* pixel = image.GetPixelAddress(x, y);
            pixel[0] = color.red;
            pixel[1] = color.green;
            pixel[2] = color.blue;
            pixel[3] = color.alpha;
        }
    }
}

// 16 x 16 in four quadrants, white at the top left, so that turns show.
RefCounterPtr<Image> MakeQuadrantImage() {
    auto image = MakeRef<Image>(RGBA8888, 16, 16);
    FillImage(*image, {0, 0, 8, 8}, {255, 255, 255, 255});
    FillImage(*image, {8, 0, 16, 8}, {240, 120, 0, 255});
    FillImage(*image, {0, 8, 8, 16}, {30, 60, 200, 255});
    FillImage(*image, {8, 8, 16, 16}, {20, 150, 60, 255});
    return image;
}

// Ten frames of one second: from the left edge to the right, a quarter turn,
// half as large again, and from opaque to a quarter.
constexpr const char* kTimeline =
    "<TimelineAnimation><FrameCount>10</FrameCount><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>"
    "<KeyFrame><Type>position</Type><Frame>0</Frame><Position>0,0</Position></KeyFrame>"
    "<KeyFrame><Type>position</Type><Frame>10</Frame><Position>80,-8</Position></KeyFrame>"
    "<KeyFrame><Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
    "<KeyFrame><Type>rotation</Type><Frame>10</Frame><RotationAngle>90</RotationAngle></KeyFrame>"
    "<KeyFrame><Type>scale</Type><Frame>0</Frame><Scale>1,1</Scale></KeyFrame>"
    "<KeyFrame><Type>scale</Type><Frame>10</Frame><Scale>1.5,1.5</Scale></KeyFrame>"
    "<KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>1</Alpha></KeyFrame>"
    "<KeyFrame><Type>alpha</Type><Frame>10</Frame><Alpha>0.25</Alpha></KeyFrame>"
    "</ObjectAnimation></TimelineAnimation>";

// Two bands of the backdrop, so that the fade shows over both.
void DrawBackdrop(const RefCounterPtr<Renderer>& renderer) {
    FillRect upper(renderer, kWidth, kHeight / 2.0f, {40, 40, 90, 255});
    upper.Draw();
    FillRect lower(renderer, kWidth, kHeight / 2.0f, {200, 200, 200, 255});
    lower.GetPlacement().positions[0] = {0.0f, kHeight / 2.0f};
    lower.Draw();
}

TEST(TimelinePicture, ASpriteMovesTurnsGrowsAndFadesAlongItsTimeline) {
    testing::SoftwareDXRenderer dx(kWidth, kHeight);
    RefCounterPtr<Texture> texture;
    dx.GetRenderer()->GetGraphicFactory().CreateTexture(kTextureKeepWholeRect, MakeQuadrantImage(), 1,
                                                        texture);
    const RefCounterPtr<Sprite> sprite = MakeRef<Sprite>(dx.GetRenderer(), texture);
    sprite->SetInterpolation(false);
    sprite->GetPlacement().center = {0.5f, 0.5f};
    sprite->GetPlacement().positions[0] = {20.0f, 34.0f};

    RefCounterPtr<TimelineAnimation> timeline = MakeRef<TimelineAnimation>();
    timeline->BindSprite(MakeRef<TimelineSpriteCapableGraphic>(sprite, nullptr));
    timeline->ReadSettings(*testing::ParseXml(kTimeline));

    const struct {
        float step;
        const char* reference;
    } stages[] = {{0.0f, "timeline_start.png"}, {5.0f, "timeline_half.png"}, {5.0f, "timeline_end.png"}};
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.reference);
        timeline->Update(stage.step);
        ASSERT_TRUE(dx.GetRenderer()->BeginFrame());
        DrawBackdrop(dx.GetRenderer());
        sprite->Draw();
        dx.GetRenderer()->EndFrame();
        testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + stage.reference,
                                        dx.ReadBackBuffer());
    }
    EXPECT_TRUE(timeline->IsFinished());
}

}  // namespace
}  // namespace kol
