/*
 * Tests how TImage turns its Picture settings into a sprite. The areas covered are frame
 * selection, scale, pixel or fraction centres, colour/alpha/rotation/blending keys, anchoring to
 * the object, atlas entries, the missing-source error, cloning, keeping the decoded image,
 * reloading on a language change and creation through the object registry. The fixture writes a
 * four-frame grey strip and a 64 x 64 blue square. MakeImage writes the keys under a Picture
 * element and builds the image from those settings, optionally overriding source and sprite name.
 * TImageLanguageTest also selects language EN and writes per-language flag pictures.
 */
#include "engine/ui/TImage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/Locale.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

class TImageTest : public testing::UiObjectTest {
protected:
    // For example, x from 10 to 19 gives x / 10 = 1 and level 120, so the frames are 60, 120, 180
    // and 240.
    TImageTest() {
        // Four 10 x 10 frames side by side, the n-th of grey level 60 n.
        testing::WriteDataPicture(Data(), "gfx/strip", testing::MakePicture(40, 10, [](int x, int) {
                                      const auto level = static_cast<uint8_t>(60 * (x / 10 + 1));
                                      return Color{level, level, level, 255};
                                  }));
        testing::WriteDataPicture(Data(), "gfx/square", testing::MakeFilledPicture(64, 64, {0, 0, 255, 255}));
    }

    // The source and sprite name passed here win over the Source and Sprite keys, as the clone
    // test shows.
    RefCounterPtr<TImage> MakeImage(const std::string& keys, const std::string& source = std::string(),
                                    const std::string& spriteName = std::string()) const {
        WriteScreen("<TImage><Picture>" + keys + "</Picture></TImage>");
        return MakeRef<TImage>(bed.GetScreen(), GetSettings("project/Screens/Test/TImage/Picture"), nullptr,
                               source, spriteName);
    }
};

// StartFrame counts from 1: 3 selects index 2. Values 0, 1, negative or absent all select index 0.
// Each frame is 40 / 4 = 10 pixels wide.
TEST_F(TImageTest, TheStartFrameCountsFromOne) {
    const struct {
        const char* keys;
        int frame;
    } cases[] = {
        {"", 0},
        {"<StartFrame>0</StartFrame>", 0},
        {"<StartFrame>1</StartFrame>", 0},
        {"<StartFrame>3</StartFrame>", 2},
        {"<StartFrame>-4</StartFrame>", 0},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TImage> image =
            MakeImage(std::string("<Source>gfx/strip</Source><Frames>4</Frames>") + c.keys);
        EXPECT_EQ(image->GetImageSprite().GetFrameCount(), 4) << c.keys;
        EXPECT_EQ(image->GetImageSprite().GetFrameIndex(), c.frame) << c.keys;
        EXPECT_EQ(image->GetImageSprite().GetWidth(), 10) << c.keys;
    }
}

// One number sets both axes, and an empty or absent key leaves 1,1. Each component that is no
// number falls back to 1 on its own: "x,3" gives 1,3.
TEST_F(TImageTest, ScaleIsAPairOfPlainFloats) {
    const struct {
        const char* scale;
        FloatPoint expected;
    } cases[] = {
        {"<Scale>2</Scale>", {2.0f, 2.0f}},
        {"<Scale>2,0.5</Scale>", {2.0f, 0.5f}},
        {"<Scale></Scale>", {1.0f, 1.0f}},
        {"", {1.0f, 1.0f}},
        {"<Scale>x,3</Scale>", {1.0f, 3.0f}},
        // No anchor words: "right" is no number.
        {"<Scale>right</Scale>", {1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TImage> image = MakeImage(std::string("<Source>gfx/square</Source>") + c.scale);
        const FloatPoint scale = image->GetSprite()->GetScale(0);
        EXPECT_FLOAT_EQ(scale.x, c.expected.x) << c.scale;
        EXPECT_FLOAT_EQ(scale.y, c.expected.y) << c.scale;
    }
}

// CenterXY is in pixels of the 64 x 64 square: 32,16 gives 0.5,0.25, and a single 16 gives 0.25 on
// both axes. Center takes anchor words. The rotation centre defaults to the middle, 0.5,0.5.
TEST_F(TImageTest, CentresComeInPixelsOrFractions) {
    const struct {
        const char* keys;
        FloatPoint center;
        FloatPoint rotationCenter;
    } cases[] = {
        {"", {0.0f, 0.0f}, {0.5f, 0.5f}},
        {"<CenterXY>32,16</CenterXY>", {0.5f, 0.25f}, {0.5f, 0.5f}},
        // "CenterXY" wins over "Center".
        {"<Center>center</Center><CenterXY>16</CenterXY>", {0.25f, 0.25f}, {0.5f, 0.5f}},
        {"<Center>right,bottom</Center>", {1.0f, 1.0f}, {0.5f, 0.5f}},
        {"<RotationCenter>center,bottom</RotationCenter>", {0.0f, 0.0f}, {0.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TImage> image = MakeImage(std::string("<Source>gfx/square</Source>") + c.keys);
        const SpriteBase& sprite = *image->GetSprite();
        EXPECT_FLOAT_EQ(sprite.GetPlacement().center.x, c.center.x) << c.keys;
        EXPECT_FLOAT_EQ(sprite.GetPlacement().center.y, c.center.y) << c.keys;
        EXPECT_FLOAT_EQ(sprite.GetRotationCenter().x, c.rotationCenter.x) << c.keys;
        EXPECT_FLOAT_EQ(sprite.GetRotationCenter().y, c.rotationCenter.y) << c.keys;
    }
}

// Defaults are opaque white, alpha 1, no rotation, interpolation on and blending operation 1.
TEST_F(TImageTest, TheCommonKeysSetTheSprite) {
    const RefCounterPtr<TImage> plain = MakeImage("<Source>gfx/square</Source>");
    const RefCounterPtr<TImage> set = MakeImage(
        "<Source>gfx/square</Source><Color>10203040</Color><Alpha>0.25</Alpha><RotateAngle>30</RotateAngle>"
        "<AlphaBlending>false</AlphaBlending><Interpolate>false</Interpolate>");

    EXPECT_EQ(plain->GetSprite()->GetColor(), (Color{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(plain->GetSprite()->GetAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(plain->GetSprite()->GetRotation(0), 0.0f);
    EXPECT_TRUE(plain->GetSprite()->GetInterpolation());
    int operation = -1;
    int source = -1;
    int destination = -1;
    plain->GetSprite()->GetBlending(&operation, &source, &destination);
    EXPECT_EQ(operation, 1);

    // Eight digits read red first.
    EXPECT_EQ(set->GetSprite()->GetColor(), (Color{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(set->GetSprite()->GetColorMode(), kColorModulate);
    EXPECT_FLOAT_EQ(set->GetSprite()->GetAlpha(0), 0.25f);
    EXPECT_FLOAT_EQ(set->GetSprite()->GetRotation(0), 30.0f);
    EXPECT_FALSE(set->GetSprite()->GetInterpolation());
    set->GetSprite()->GetBlending(&operation, &source, &destination);
    EXPECT_EQ(operation, 0);
    EXPECT_EQ(source, BlendSourceAlpha);
    EXPECT_EQ(destination, BlendOneMinusSourceAlpha);
}

// On the 1024 x 768 screen, right-20 puts the right edge at 1004. Centre right,bottom then puts
// the left edge at 1004 - 64 = 940 and the top at 768 - 64 = 704. Images do not take input.
TEST_F(TImageTest, TheSpriteIsAnchoredByTheObject) {
    const RefCounterPtr<TImage> image = MakeImage(
        "<Source>gfx/square</Source><Position>right-20,bottom</Position><Center>right,bottom</Center>");
    EXPECT_EQ(image->GetSprite()->GetPlacement().anchorProvider, image.Get());
    const FloatRect bounds = image->GetBounds();
    EXPECT_FLOAT_EQ(bounds.left, 1024.0f - 20.0f - 64.0f);
    EXPECT_FLOAT_EQ(bounds.top, 768.0f - 64.0f);
    EXPECT_FLOAT_EQ(bounds.right, 1024.0f - 20.0f);
    EXPECT_FALSE(image->IsInputEnabled());
}

// The entry has two rectangles, and the sprite size matches the second: 40 - 16 = 24 wide, 24 - 0
// = 24 tall. An unknown entry falls back to the whole 64 x 32 picture.
TEST_F(TImageTest, AnAtlasEntryGivesItsRectanglesAndAMissingOneTheWholeImage) {
    testing::WriteDataPicture(Data(), "gfx/atlas", testing::MakeFilledPicture(64, 32, {255, 0, 0, 255}));
    testing::WriteAtlasDescription(Data(), "gfx/atlas", {{"knob", {20, 4, 36, 20}, {16, 0, 40, 24}}});

    const RefCounterPtr<TImage> knob = MakeImage("<Source>gfx/atlas</Source><Sprite>knob</Sprite>");
    EXPECT_EQ(knob->GetPicture().spriteName, "knob");
    EXPECT_EQ(knob->GetSprite()->GetWidth(), 24);
    EXPECT_EQ(knob->GetSprite()->GetHeight(), 24);

    const RefCounterPtr<TImage> missing = MakeImage("<Source>gfx/atlas</Source><Sprite>absent</Sprite>");
    EXPECT_EQ(missing->GetSprite()->GetWidth(), 64);
    EXPECT_EQ(missing->GetSprite()->GetHeight(), 32);
}

// The expected text is whatever RaiseMissingChild throws for the same settings. The check against
// "(nothing thrown)" makes sure that call actually threw. An absent and an empty Source must both
// give that same message.
TEST_F(TImageTest, AMissingOrEmptySourceThrowsTheMissingChildError) {
    for (const char* keys : {"", "<Source></Source>"}) {
        WriteScreen(std::string("<TImage><Picture>") + keys + "</Picture></TImage>");
        const RefCounterPtr<SettingsNode> settings = GetSettings("project/Screens/Test/TImage/Picture");
        const std::string expected =
            testing::ThrownMessage([&] { settings->RaiseMissingChild("Source{ff}"); });
        EXPECT_NE(expected, "(nothing thrown)");
        EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<TImage>(bed.GetScreen(), settings, nullptr); }),
                  expected)
            << keys;
    }
}

// The XML names gfx/square and "other", but the constructor was given gfx/atlas and "knob". The
// clone must keep those, with its sprite anchored to the clone itself and the same settings path.
TEST_F(TImageTest, ACloneShowsThePictureTheFirstObjectResolved) {
    testing::WriteDataPicture(Data(), "gfx/atlas", testing::MakeFilledPicture(64, 32, {255, 0, 0, 255}));
    testing::WriteAtlasDescription(Data(), "gfx/atlas", {{"knob", {20, 4, 36, 20}, {16, 0, 40, 24}}});
    const RefCounterPtr<TImage> image =
        MakeImage("<Source>gfx/square</Source><Sprite>other</Sprite>", "gfx/atlas", "knob");

    const RefCounterPtr<TObject> clone = image->Clone();
    auto* cloned = dynamic_cast<TImage*>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetPicture().source, "gfx/atlas");
    EXPECT_EQ(cloned->GetPicture().spriteName, "knob");
    EXPECT_EQ(cloned->GetSprite()->GetWidth(), 24);
    EXPECT_EQ(cloned->GetSprite()->GetPlacement().anchorProvider, cloned);
    EXPECT_EQ(cloned->GetSettingsPath(), image->GetSettingsPath());
}

// The decoded image is not kept by default. With KeepSourceImage, it is held at the picture's full
// 64-pixel width.
TEST_F(TImageTest, KeepSourceImageHoldsTheDecodedImage) {
    EXPECT_FALSE(MakeImage("<Source>gfx/strip</Source>")->GetSourceImage());
    const RefCounterPtr<TImage> kept =
        MakeImage("<Source>gfx/square</Source><KeepSourceImage>true</KeepSourceImage>");
    ASSERT_TRUE(kept->GetSourceImage());
    EXPECT_EQ(kept->GetSourceImage()->GetWidth(), 64);
}

class TImageLanguageTest : public TImageTest {
protected:
    // EN is selected before any image is made, so "{lng}" sources first load the 8 x 4 EN flag.
    // The DE flag is 12 x 4.
    TImageLanguageTest() {
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        testing::WriteDataPicture(Data(), "gfx/flag_en", testing::MakeFilledPicture(8, 4, {0, 0, 255, 255}));
        testing::WriteDataPicture(Data(), "gfx/flag_de", testing::MakeFilledPicture(12, 4, {0, 0, 0, 255}));
    }
};

// With true as the second argument the picture stays at 8, and with false it reloads to 12. A
// source without "{lng}" keeps the very same texture.
TEST_F(TImageLanguageTest, ALastingLanguageChangeReloadsAPictureThatNamesTheLanguage) {
    const RefCounterPtr<TImage> flag = MakeImage("<Source>gfx/flag{lng}</Source>");
    const RefCounterPtr<TImage> plain = MakeImage("<Source>gfx/square</Source>");
    const RefCounterPtr<Texture> plainTexture = plain->GetImageSprite().GetTexture();
    ASSERT_EQ(flag->GetSprite()->GetWidth(), 8);

    Locale::GetInstance()->SetLanguage("DE", true);
    EXPECT_EQ(flag->GetSprite()->GetWidth(), 8);

    Locale::GetInstance()->SetLanguage("DE", false);
    EXPECT_EQ(flag->GetSprite()->GetWidth(), 12);
    EXPECT_EQ(plain->GetImageSprite().GetTexture(), plainTexture);
}

// After the reload, the quad and texture coordinates cover the whole 4 x 4 picture instead of the
// old 2 x 2 one.
TEST_F(TImageLanguageTest, TheNewLanguagesLargerPictureShowsWhole) {
    testing::WriteDataPicture(Data(), "gfx/sign_en", testing::MakeFilledPicture(2, 2, {0, 0, 255, 255}));
    testing::WriteDataPicture(Data(), "gfx/sign_de", testing::MakeFilledPicture(4, 4, {0, 0, 0, 255}));
    const RefCounterPtr<TImage> sign = MakeImage("<Source>gfx/sign{lng}</Source>");

    Locale::GetInstance()->SetLanguage("DE", false);
    const Sprite& sprite = sign->GetImageSprite();
    EXPECT_EQ(sprite.GetWidth(), 4);
    EXPECT_EQ(sprite.GetLocalQuad(), (FloatRect{0, 0, 4, 4}));
    EXPECT_EQ(sprite.GetTexCoords(), (FloatRect{0, 0, 1, 1}));
    // Clearing first means only this object's draw is counted. EndFrame flushes it so it appears
    // in draws.
    Renderer().draws.clear();
    sign->Draw();
    Renderer().EndFrame();
    ASSERT_EQ(Renderer().draws.size(), 1u);
    EXPECT_EQ(Renderer().draws[0].texture0, sprite.GetTexture().Get());
}

// The copy anchors its sprite to itself and keeps the alpha of 0.5. It stays on the EN picture (8)
// while the original reloads to 12.
TEST_F(TImageLanguageTest, ACopyKeepsItsPictureWhenTheLanguageChanges) {
    const RefCounterPtr<TImage> flag = MakeImage("<Source>gfx/flag{lng}</Source><Alpha>0.5</Alpha>");
    const RefCounterPtr<TImage> copy = MakeRef<TImage>(*flag);
    EXPECT_EQ(copy->GetSprite()->GetPlacement().anchorProvider, copy.Get());
    EXPECT_FLOAT_EQ(copy->GetSprite()->GetAlpha(0), 0.5f);

    Locale::GetInstance()->SetLanguage("DE", false);
    EXPECT_EQ(flag->GetSprite()->GetWidth(), 12);
    EXPECT_EQ(copy->GetSprite()->GetWidth(), 8);
}

// The factory is found under the element name. StartFrame 2 selects index 1. The list draws in
// element order, so Strip is the second draw.
TEST_F(TImageTest, TheRegistryMakesImagesFromTheirElements) {
    const TObjectFactory* factory = TObjectRegistry::GetInstance()->FindFactory("TImage");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetTypeName(), "TImage");

    const RefCounterPtr<TObjectList> list = Load(
        "<TImage><Back><Source>gfx/square</Source></Back><Strip><Source>gfx/strip</Source><Frames>4</Frames>"
        "<StartFrame>2</StartFrame></Strip></TImage>");
    const RefCounterPtr<TImage> strip = Find<TImage>(*list, "Strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->GetImageSprite().GetFrameIndex(), 1);
    ASSERT_TRUE(Find<TImage>(*list, "Back"));

    Renderer().draws.clear();
    list->Draw();
    Renderer().EndFrame();
    ASSERT_EQ(Renderer().draws.size(), 2u);
    EXPECT_EQ(Renderer().draws[1].texture0, strip->GetImageSprite().GetTexture().Get());
}

}  // namespace
}  // namespace kol
