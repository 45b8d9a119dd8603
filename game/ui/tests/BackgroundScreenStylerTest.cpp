#include "game/ui/BackgroundScreenStyler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/testing/PanelBed.h"
#include "game/ui/tests/PopupTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Border pieces of 10 x 40 (down) and 40 x 10 (to the right), corners, glints
// and plates of 8 x 8, a button, a header text, and the background picture.
constexpr const char* kDecorationObjects =
    "<TImage>"
    "<Styler_Background><Source>gfx/back</Source><Position>left,top</Position></Styler_Background>"
    "<Styler_FrameL><Source>gfx/frame_v</Source><Position>left,top</Position></Styler_FrameL>"
    "<Styler_FrameR><Source>gfx/frame_v</Source><Position>right,top</Position><Center>1,0</Center>"
    "</Styler_FrameR>"
    "<Styler_FrameT><Source>gfx/frame_h</Source><Position>left,top</Position></Styler_FrameT>"
    "<Styler_FrameB><Source>gfx/frame_h</Source><Position>left,bottom</Position><Center>0,1</Center>"
    "</Styler_FrameB>"
    "<Styler_CornerTL><Source>gfx/small</Source></Styler_CornerTL>"
    "<Styler_CornerTR><Source>gfx/small</Source></Styler_CornerTR>"
    "<Styler_CornerBL><Source>gfx/small</Source></Styler_CornerBL>"
    "<Styler_CornerBR><Source>gfx/small</Source></Styler_CornerBR>"
    "<Styler_CornerTR_Light><Source>gfx/small</Source></Styler_CornerTR_Light>"
    "<Styler_CornerBL_Light><Source>gfx/small</Source></Styler_CornerBL_Light>"
    "<Styler_Header><Source>gfx/small</Source></Styler_Header>"
    "<Styler_Corner_Button><Source>gfx/small</Source></Styler_Corner_Button>"
    "<Styler_Corner_Button_Light><Source>gfx/small</Source></Styler_Corner_Button_Light>"
    "</TImage>"
    "<TText><Styler_HeaderText><Text></Text><Source>Box</Source><Width>200</Width></Styler_HeaderText></"
    "TText>";
constexpr const char* kCancelButton = "<TButton><Cancel><Source>gfx/cancel</Source></Cancel></TButton>";
// The glint: a turn from 0 to 40 degrees over two seconds, then at rest.
const std::string kCornerAnimation = testing::TurningAnimation(kStylerCornerAnimationName, 2, 40);

constexpr float kPieceLength = 40.0f;

// Screens of the test document "test/Screens/<name>" styled from the
// decoration "test/Decoration", on a context without a display.
class BackgroundScreenStylerTest : public ::testing::Test {
protected:
    // The screen "Styled" of the size at (50, 30) with the properties and one
    // object of its own, "Own"; the decoration of the objects.
    void WriteLayouts(int width, int height, const std::string& properties = std::string(),
                      const std::string& decoration = std::string(kDecorationObjects) + kCancelButton) const {
        bed.GetEnvironment().GetData().WriteGameData(
            "xml/test.xml", "<test><Screens><Styled><Width>" + std::to_string(width) + "</Width><Height>" +
                                std::to_string(height) +
                                "</Height><Position>left+50,top+30</Position><Center>0,0</Center>"
                                "<Properties>" +
                                properties +
                                "</Properties><TImage><Own><Source>gfx/small</Source></Own></TImage>"
                                "</Styled></Screens><Decoration>" +
                                decoration + "</Decoration></test>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
    void WriteAnimations(const std::string& animations) const {
        bed.GetEnvironment().GetData().WriteGameData(
            "xml/animations.xml", std::string("<Animations><Popup><ScreenName>") + kPopupAnimationsName +
                                      "</ScreenName>" + animations + "</Popup></Animations>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // The decoration's objects belong to the screen: a styler never outlives it.
    void Style() {
        styler.Reset();
        screen = bed.MakeScreen("Styled");
        styler = kol::MakeRef<BackgroundScreenStyler>("test/Decoration", *screen);
    }

    // The message of the error that styling the screen raises; empty, and a
    // failure, when there is none.
    static std::string StylingError(kol::TScreen& target) {
        try {
            const RefCounterPtr<BackgroundScreenStyler> made =
                kol::MakeRef<BackgroundScreenStyler>("test/Decoration", target);
        } catch (const kol::Exception& error) {
            return error.GetMessage();
        }
        ADD_FAILURE() << "styling raised no error";
        return std::string();
    }
    // The ids of the screen's objects in drawing order.
    std::vector<std::string> ScreenIds() const {
        std::vector<std::string> ids;
        for (const auto& object : screen->GetObjects().GetObjects()) {
            ids.push_back(object->GetId());
        }
        return ids;
    }
    // The copies of a border piece in the screen, in drawing order.
    std::vector<kol::TImage*> Copies(const std::string& id) const {
        std::vector<kol::TImage*> copies;
        for (const auto& object : screen->GetObjects().GetObjects()) {
            if (object->GetId() == id) {
                copies.push_back(dynamic_cast<kol::TImage*>(object.Get()));
            }
        }
        return copies;
    }
    bool OnScreen(const std::string& id) const { return !Copies(id).empty(); }

    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        data.WriteFrameworkSettings("");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        const auto picture = [&data](const char* name, int width, int height) {
            kol::testing::WriteDataPicture(data, name,
                                           kol::testing::MakeFilledPicture(width, height, {90, 60, 30, 255}));
        };
        picture("gfx/back", 400, 300);
        picture("gfx/frame_v", 10, static_cast<int>(kPieceLength));
        picture("gfx/frame_h", static_cast<int>(kPieceLength), 10);
        picture("gfx/small", 8, 8);
        picture("gfx/cancel_s", 20, 20);
        // The test's layouts are the document "test", whose text ids name its own text table.
        data.WriteGameData("xml/text_test.xml",
                           "<Texts><Titles><Options><EN>Options</EN></Options></Titles></Texts>");
        data.WriteGameData("xml/animations.xml", std::string("<Animations><Popup><ScreenName>") +
                                                     kPopupAnimationsName + "</ScreenName>" +
                                                     kCornerAnimation + "</Popup></Animations>");
    }

    testing::PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    RefCounterPtr<kol::TScreen> screen;
    RefCounterPtr<BackgroundScreenStyler> styler;
};

// The borders of a screen at (50, 30) with pieces 40 long: copies follow each
// other from the screen's edge, the last cut to what is left, and the
// templates never join the screen.
TEST_F(BackgroundScreenStylerTest, BordersAreTiledAndOnlyAPieceThatPassesTheEdgeIsCut) {
    struct Case {
        int width;
        int height;
        int down;        // copies of the left and right borders
        int across;      // copies of the top and bottom borders
        int lastDown;    // the height the last left and right copy shows
        int lastAcross;  // the width the last top and bottom copy shows
    };
    const Case cases[] = {
        {120, 80, 2, 3, 40, 40},  // exact multiples: no cut copy
        {100, 90, 3, 3, 10, 20},  // one cut copy at the bottom and the right
        {30, 25, 1, 1, 25, 30},   // a screen smaller than a piece
        {81, 41, 2, 3, 1, 1},     // one pixel past a multiple
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        WriteLayouts(c.width, c.height);
        Style();
        for (const char* id : {"Styler_FrameL", "Styler_FrameR", "Styler_FrameT", "Styler_FrameB"}) {
            SCOPED_TRACE(id);
            const bool down = std::string(id) == "Styler_FrameL" || std::string(id) == "Styler_FrameR";
            const std::vector<kol::TImage*> copies = Copies(id);
            ASSERT_EQ(static_cast<int>(copies.size()), down ? c.down : c.across);
            for (size_t i = 0; i < copies.size(); ++i) {
                const bool last = i + 1 == copies.size();
                const int shown = last ? (down ? c.lastDown : c.lastAcross) : static_cast<int>(kPieceLength);
                const kol::IntRect expected =
                    down ? kol::IntRect{0, 0, 10, shown} : kol::IntRect{0, 0, shown, 10};
                EXPECT_EQ(copies[i]->GetSprite()->GetSourceRect(), expected) << i;
                const kol::FloatRect bounds = copies[i]->GetBounds();
                const float along = kPieceLength * static_cast<float>(i);
                if (down) {
                    EXPECT_FLOAT_EQ(bounds.top, 30.0f + along) << i;
                    EXPECT_FLOAT_EQ(id == std::string("Styler_FrameL") ? bounds.left : bounds.right,
                                    id == std::string("Styler_FrameL") ? 50.0f : 50.0f + c.width);
                } else {
                    EXPECT_FLOAT_EQ(bounds.left, 50.0f + along) << i;
                    EXPECT_FLOAT_EQ(id == std::string("Styler_FrameT") ? bounds.top : bounds.bottom,
                                    id == std::string("Styler_FrameT") ? 30.0f : 30.0f + c.height);
                }
            }
            kol::RefCounterPtr<kol::TImage> piece;
            ASSERT_TRUE(styler->GetDecorationObjects().FindObject(id, piece));
            for (const kol::TImage* copy : copies) {
                EXPECT_NE(copy, piece.Get());
            }
            EXPECT_EQ(piece->GetSprite()->GetSourceRect(),
                      (down ? kol::IntRect{0, 0, 10, 40} : kol::IntRect{0, 0, 40, 10}));
        }
        kol::RefCounterPtr<kol::TImage> background;
        ASSERT_TRUE(screen->GetObjects().FindObject("Styler_Background", background));
        EXPECT_EQ(background->GetSprite()->GetSourceRect(), (kol::IntRect{0, 0, c.width, c.height}));
    }
}

// The whole decoration lies under the screen's own objects, in the order of its roles.
TEST_F(BackgroundScreenStylerTest, TheDecorationIsInsertedBeforeTheScreensOwnObjects) {
    WriteLayouts(80, 40, "<HeaderTextId>Titles/Options</HeaderTextId>");
    Style();
    const std::vector<std::string> expected = {"Styler_Background",
                                               "Styler_FrameL",
                                               "Styler_FrameR",
                                               "Styler_FrameT",
                                               "Styler_FrameT",
                                               "Styler_FrameB",
                                               "Styler_FrameB",
                                               "Styler_CornerTL",
                                               "Styler_CornerTR",
                                               "Styler_CornerBL",
                                               "Styler_CornerBR",
                                               "Styler_CornerTR_Light",
                                               "Styler_CornerBL_Light",
                                               "Styler_Header",
                                               "Styler_HeaderText",
                                               "Styler_Corner_Button",
                                               "Styler_Corner_Button_Light",
                                               "Cancel",
                                               "Own"};
    EXPECT_EQ(ScreenIds(), expected);
    EXPECT_EQ(styler->GetInsertedObjects().size(), expected.size() - 1);
}

// The header text id is read as a layout's text ids are: within the screen's
// document, unless it names that document already.
TEST_F(BackgroundScreenStylerTest, TheHeaderShowsTheScreensTextAndIsLeftOutWithoutOne) {
    for (const char* id : {"Titles/Options", "test/Titles/Options"}) {
        SCOPED_TRACE(id);
        WriteLayouts(80, 40, std::string("<HeaderTextId>") + id + "</HeaderTextId>");
        Style();
        kol::RefCounterPtr<kol::TText> text;
        ASSERT_TRUE(screen->GetObjects().FindObject("Styler_HeaderText", text));
        EXPECT_EQ(text->GetDisplayText(), "Options");
    }

    WriteLayouts(80, 40);
    Style();
    EXPECT_FALSE(OnScreen("Styler_Header"));
    EXPECT_FALSE(OnScreen("Styler_HeaderText"));
    EXPECT_TRUE(OnScreen("Styler_CornerTL"));
}

TEST_F(BackgroundScreenStylerTest, AHiddenCancelLeavesOutTheButtonWithItsPlateAndGlint) {
    struct Case {
        const char* properties;
        std::string decoration;
        bool shown;
    };
    const Case cases[] = {
        {"", std::string(kDecorationObjects) + kCancelButton, true},
        {"<HideStylerCancel>true</HideStylerCancel>", std::string(kDecorationObjects) + kCancelButton, false},
        // Without the button, its plate and glint have nothing to stand behind.
        {"", kDecorationObjects, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.properties) + (c.shown ? " shown" : " hidden"));
        WriteLayouts(80, 40, c.properties, c.decoration);
        Style();
        for (const char* id : {"Cancel", "Styler_Corner_Button", "Styler_Corner_Button_Light"}) {
            EXPECT_EQ(OnScreen(id), c.shown) << id;
        }
        EXPECT_EQ(styler->GetCornerAnimations().size(), c.shown ? 3u : 2u);
    }
}

// The cancel button joins the screen's input: a click on it reaches the screen's controls.
TEST_F(BackgroundScreenStylerTest, TheCancelButtonIsOneOfTheScreensButtons) {
    WriteLayouts(80, 40);
    Style();
    kol::RefCounterPtr<kol::TButton> cancel;
    ASSERT_TRUE(screen->GetObjects().FindObject("Cancel", cancel));
    kol::RefCounterPtr<kol::TButton> decorationCancel;
    ASSERT_TRUE(styler->GetDecorationObjects().FindObject("Cancel", decorationCancel));
    EXPECT_EQ(cancel.Get(), decorationCancel.Get());
}

TEST_F(BackgroundScreenStylerTest, ALightWithoutItsAnimationIsNotShown) {
    WriteAnimations(testing::TurningAnimation("ani_Other", 2, 40));
    WriteLayouts(80, 40);
    Style();
    EXPECT_TRUE(styler->GetCornerAnimations().empty());
    for (const char* id : {"Styler_CornerTR_Light", "Styler_CornerBL_Light", "Styler_Corner_Button_Light"}) {
        EXPECT_FALSE(OnScreen(id)) << id;
    }
    EXPECT_TRUE(OnScreen("Styler_CornerTR"));
    EXPECT_TRUE(OnScreen("Cancel"));
}

TEST_F(BackgroundScreenStylerTest, AMissingBackgroundIsAnErrorUnlessTheScreenHidesIt) {
    const std::string withoutBackground = std::string(
                                              "<TImage><Styler_FrameL><Source>gfx/frame_v</Source>"
                                              "</Styler_FrameL></TImage>") +
                                          kCancelButton;
    WriteLayouts(80, 40, "", withoutBackground);
    const RefCounterPtr<kol::TScreen> plain = bed.MakeScreen("Styled");
    const std::string error = StylingError(*plain);
    EXPECT_NE(error.find("Styler_Background"), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    // Nothing was inserted by the run that failed.
    EXPECT_EQ(plain->GetObjects().GetObjects().size(), 1u);

    WriteLayouts(80, 40, "<HideStylerBackground>true</HideStylerBackground>", withoutBackground);
    Style();
    EXPECT_FALSE(OnScreen("Styler_Background"));
    EXPECT_EQ(Copies("Styler_FrameL").size(), 1u);

    // A background that is hidden is left out even where the decoration has one.
    WriteLayouts(80, 40, "<HideStylerBackground>true</HideStylerBackground>");
    Style();
    EXPECT_FALSE(OnScreen("Styler_Background"));
}

// A background or border piece must be a picture: the styler sets the part it shows.
TEST_F(BackgroundScreenStylerTest, APieceThatIsNoPictureIsNamedInTheError) {
    WriteLayouts(80, 40, "",
                 "<TImage><Styler_Background><Source>gfx/back</Source></Styler_Background></TImage>"
                 "<TText><Styler_FrameL><Text>x</Text><Source>Box</Source></Styler_FrameL></TText>");
    const RefCounterPtr<kol::TScreen> plain = bed.MakeScreen("Styled");
    const std::string error = StylingError(*plain);
    EXPECT_NE(error.find("Styler_FrameL"), std::string::npos) << error;
}

// Each run first takes back what the last one inserted, so a screen whose
// size changed gets the borders of its new size and nothing twice.
TEST_F(BackgroundScreenStylerTest, ApplyingAgainReplacesWhatTheLastRunInserted) {
    WriteLayouts(120, 80, "<HeaderTextId>Titles/Options</HeaderTextId>");
    Style();
    const std::vector<std::string> first = ScreenIds();
    const std::vector<kol::TImage*> firstCopies = Copies("Styler_FrameL");
    styler->Apply(*screen);
    EXPECT_EQ(ScreenIds(), first);
    EXPECT_EQ(styler->GetCornerAnimations().size(), 3u);
    for (const kol::TImage* copy : Copies("Styler_FrameL")) {
        EXPECT_EQ(std::count(firstCopies.begin(), firstCopies.end(), copy), 0);
    }

    screen->SetSize(120.0f, 100.0f);
    styler->Apply(*screen);
    ASSERT_EQ(Copies("Styler_FrameL").size(), 3u);
    EXPECT_EQ(Copies("Styler_FrameL").back()->GetSprite()->GetSourceRect(), (kol::IntRect{0, 0, 10, 20}));
    EXPECT_EQ(Copies("Styler_FrameT").size(), 3u);
    EXPECT_EQ(Copies("Styler_Background").size(), 1u);
    EXPECT_EQ(Copies("Own").size(), 1u);
    EXPECT_EQ(ScreenIds().back(), "Own");

    const RefCounterPtr<kol::TScreen> other = bed.MakeScreen("Styled");
    EXPECT_THROW(styler->Apply(*other), kol::Exception);
}

// The glints advance with the styled screen's clock, each by its own speed.
TEST_F(BackgroundScreenStylerTest, CornerAnimationsAdvanceWithTheScreenUpdate) {
    WriteLayouts(80, 40);
    Style();
    const std::vector<RefCounterPtr<kol::TimelineAnimation>>& animations = styler->GetCornerAnimations();
    ASSERT_EQ(animations.size(), 3u);
    animations[1]->SetSpeedFactor(0.5f);
    kol::RefCounterPtr<kol::TImage> light;
    ASSERT_TRUE(screen->GetObjects().FindObject("Styler_CornerTR_Light", light));
    EXPECT_FLOAT_EQ(light->GetSprite()->GetRotation(kol::kCombinedComponent), 0.0f);

    kol::Renderer& renderer = *bed.GetContext().GetRenderer();
    // A new clock lets its first present pass without advancing.
    renderer.AdvanceClocks(0.0f);
    renderer.AdvanceClocks(1.0f);
    screen->Update();
    EXPECT_FLOAT_EQ(animations[0]->GetPosition(), 1.0f);
    EXPECT_FLOAT_EQ(animations[1]->GetPosition(), 0.5f);
    EXPECT_NEAR(light->GetSprite()->GetRotation(kol::kCombinedComponent), 20.0f, 0.01f);

    // Past its end an animation stays where it stopped.
    renderer.AdvanceClocks(3.0f);
    screen->Update();
    EXPECT_TRUE(animations[0]->IsFinished());
    EXPECT_NEAR(light->GetSprite()->GetRotation(kol::kCombinedComponent), 40.0f, 0.01f);
    renderer.AdvanceClocks(1.0f);
    screen->Update();
    EXPECT_NEAR(light->GetSprite()->GetRotation(kol::kCombinedComponent), 40.0f, 0.01f);
}

// Each factory decorates from its own node, and a game that ends takes its
// factories back.
TEST_F(BackgroundScreenStylerTest, TheTwoFactoriesDecorateFromTheirOwnNodes) {
    bed.GetEnvironment().GetData().WriteGameData(
        "xml/project.xml",
        "<project><BackgroundStyler><TImage><Styler_Background><Source>gfx/back</Source></Styler_Background>"
        "</TImage></BackgroundStyler><TutorialBackgroundStyler><TImage><Styler_Background>"
        "<Source>gfx/back</Source></Styler_Background><Styler_CornerTL><Source>gfx/small</Source>"
        "</Styler_CornerTL></TImage></TutorialBackgroundStyler></project>");
    bed.WriteScreens(
        "<Plain><Width>60</Width><Height>40</Height><Styler>BackgroundStyler</Styler></Plain>"
        "<Tutorial><Width>60</Width><Height>40</Height><Styler>TutorialBackgroundStyler</Styler>"
        "</Tutorial>");
    {
        const GameScreenStylers stylers;

        struct Case {
            const char* screen;
            const char* decorationPath;
            size_t objects;
        };
        for (const Case& c :
             {Case{"Plain", kBackgroundStylerPath, 1}, Case{"Tutorial", kTutorialBackgroundStylerPath, 2}}) {
            SCOPED_TRACE(c.screen);
            const RefCounterPtr<kol::TScreen> styled = bed.MakeScreen(c.screen);
            auto* made = dynamic_cast<BackgroundScreenStyler*>(styled->GetStyler().Get());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetDecorationObjects().GetSettingsPath(), c.decorationPath);
            EXPECT_EQ(styled->GetObjects().GetObjects().size(), c.objects);
            EXPECT_EQ(styled->GetObjects().GetObjects().front()->GetSettingsPath(),
                      std::string(c.decorationPath) + "/TImage/Styler_Background");
        }
    }

    EXPECT_FALSE(bed.MakeScreen("Plain")->GetStyler());
    EXPECT_FALSE(bed.MakeScreen("Tutorial")->GetStyler());
}

// A program that registered a styler of the same name first keeps it, while
// the game's stylers live and after they are gone.
TEST_F(BackgroundScreenStylerTest, TheGameStylersLeaveAnEarlierFactoryOfTheirNameInPlace) {
    kol::ScreenStylerRegistry& registry = *kol::ScreenStylerRegistry::GetInstance();
    const RefCounterPtr<kol::ScreenStylerFactory> earlier = kol::MakeRef<BackgroundScreenStylerFactory>();
    registry.Register(earlier);
    {
        const GameScreenStylers stylers;
        EXPECT_EQ(registry.Find(kBackgroundStylerName), earlier);
        EXPECT_NE(registry.Find(kTutorialBackgroundStylerName), nullptr);
    }
    EXPECT_EQ(registry.Find(kBackgroundStylerName), earlier);
    EXPECT_EQ(registry.Find(kTutorialBackgroundStylerName), nullptr);
    registry.Unregister(kBackgroundStylerName);
}

}  // namespace
}  // namespace Ombrion
