// Draws a screen of T-objects read from one XML node through the Direct3D 8
// back end over the software device and compares it byte for byte with the
// reference picture in tests/data: images from the atlas that the art tool
// makes of data/art/ui, a tiled picture wider than the device's largest
// texture, a packed picture put together from pieces of an atlas page, a text
// with colour tags in a filled box in the art tool's font, and a scroll
// panel half way through its roll, clipped to its rectangle. After a change
// to the drawing on purpose, rewrite it, look at it, and commit it with the
// change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/ui/kol_ui_tests --gtest_filter='UiPictureTest.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TScrollPanel.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/PictureTestSupport.h"

namespace kol {
namespace {

// Runs kolart over the UI recipes and the legacy font "DejaVuSans20" and
// writes its output below the data folder's plain files for the set "desktop".
int GenerateArt(const testing::DataFolder& data) {
    const std::filesystem::path recipes = std::filesystem::path(data.Root()) / "../recipes";
    std::filesystem::create_directories(recipes);
    std::filesystem::copy(std::filesystem::path(KOL_ART_RECIPES) / "ui", recipes / "ui");
    testing::WriteFileText((recipes / "art.xml").string(),
                           "<Art><Atlas Folder=\"ui\"/>"
                           "<Font Name=\"DejaVuSans20\" File=\"DejaVuSans.ttf\" Size=\"20\"/></Art>");
    return testing::RunProgram({KOLART_PROGRAM, "--set", "desktop", "--font-folder", KOL_FONT_FOLDER,
                                recipes.string(), data.Root() + "/GameData"});
}

// 4200 x 48: bands of 50 pixels stepping through hues, with a white line
// every 100 pixels, so that the tiles' seam shows if it is not exact.
void WriteWideStrip(const testing::DataFolder& data) {
    testing::WriteDataPicture(data, "gfx/desktop/strip", testing::MakePicture(4200, 48, [](int x, int y) {
                                  if (x % 100 == 0 || y == 0 || y == 47) {
                                      return Color{255, 255, 255, 255};
                                  }
                                  const int band = x / 50;
                                  return Color{static_cast<uint8_t>(40 + (band * 37) % 200),
                                               static_cast<uint8_t>(60 + (band * 71) % 180),
                                               static_cast<uint8_t>(90 + (band * 53) % 160), 255};
                              }));
}

// A 64 x 64 badge (four coloured quarters crossed by a diagonal) packed as
// four 32 x 32 pieces that lie on their page with left and right exchanged.
void WritePackedBadge(const testing::DataFolder& data) {
    const auto badge = [](int x, int y) {
        if (x == y || x + 1 == y) {
            return Color{255, 255, 255, 255};
        }
        const int quarter = (x / 32) + 2 * (y / 32);
        const Color colors[4] = {
            {220, 60, 60, 255}, {60, 180, 90, 255}, {60, 110, 230, 255}, {240, 200, 50, 255}};
        return colors[quarter];
    };
    testing::WriteDataPicture(data, "gfx_packed/desktop/pieces000",
                              testing::MakePicture(128, 64, [&](int x, int y) {
                                  if (x >= 64) {
                                      return Color{255, 0, 255, 255};
                                  }
                                  return badge((x + 32) % 64, y);
                              }));
    data.WriteGameData(
        "gfx_packed/desktop/quads.xml",
        "<quads><Image><Source>gfx/desktop/badge</Source><Atlas>pieces</Atlas><PackedRects>64 64 1 "
        "(0 4 (0 0 32 64 0 32) (32 0 0 32 0 32) (0 32 32 64 32 64) (32 32 0 32 32 64))"
        "</PackedRects></Image></quads>");
}

const char* const kScreen =
    "<Screens><Picture>"
    "<TTiledImage><Strip><Source>gfx/strip</Source><Position>abs -3880,abs "
    "540</Position></Strip></TTiledImage>"
    "<TImage>"
    "<Panel><Source>gfx/ui</Source><Sprite>panel</Sprite><Position>20,20</Position></Panel>"
    "<Check><Source>gfx/ui</Source><Sprite>checkbox_on</Sprite><Position>60,60</Position></Check>"
    "<Knob><Source>gfx/ui</Source><Sprite>slider_knob</Sprite><Position>60,120</Position><Scale>2</Scale></"
    "Knob>"
    "</TImage>"
    "<TPackedImage><Badge><Source>gfx/badge</Source><Position>200,90</Position></Badge></TPackedImage>"
    "<TText><Note><Source>DejaVuSans20</Source><Position>420,30</Position><Width>340</Width><Height>110</"
    "Height>"
    "<HAlignment>center</HAlignment><BackgroundColor>28306AFF</BackgroundColor>"
    "<Text>Tiles, {color:FFD040}atlases{/color} and {color:60E0FF}packed pieces{/color} on one screen</Text>"
    "</Note></TText>"
    "<TScrollPanel><Roll><Position>420,190</Position><Width>340</Width><Height>160</Height>"
    "<ScrollSpeed>-40</ScrollSpeed><AutoArrange>true</AutoArrange><BackgroundColor>141C34FF</BackgroundColor>"
    "<TText><First><Source>DejaVuSans20</Source><Width>340</Width><HAlignment>center</HAlignment>"
    "<Text>Credits roll upwards</Text></First></TText>"
    "<TImage><Normal><Source>gfx/ui</Source><Sprite>button_normal</Sprite><Position>center</Position>"
    "<Center>0.5,0</Center></Normal></TImage>"
    "<TText><Second><Source>DejaVuSans20,FFB070</Source><Width>340</Width><HAlignment>center</HAlignment>"
    "<Text>and leave the panel{br}at its top edge</Text></Second></TText>"
    "<TImage><Hover><Source>gfx/ui</Source><Sprite>button_hover</Sprite><Position>center</Position>"
    "<Center>0.5,0</Center></Hover></TImage>"
    "<TText><Third><Source>DejaVuSans20</Source><Width>340</Width><HAlignment>center</HAlignment>"
    "<Text>The end</Text></Third></TText>"
    "</Roll></TScrollPanel>"
    "</Picture></Screens>";

TEST(UiPictureTest, AScreenOfImagesTextsAndAScrollPanel) {
    testing::GameContextTestEnvironment environment;
    const testing::LoaderDataFolder& data = environment.GetData();
    testing::WritePictureWindowSettings(data);
    data.WriteGameData("xml/project.xml", std::string("<project>") + kScreen + "</project>");
    ASSERT_EQ(GenerateArt(data), 0);
    WriteWideStrip(data);
    WritePackedBadge(data);
    testing::UseDesktopGraphicsSet();

    RefCounterPtr<GameContext> context = environment.CreateContext(testing::TestRenderer::SoftwareDirect3D8);
    {
        const auto screen = testing::MakePictureScreen(context);
        ProgressInfo progress;
        const RefCounterPtr<TObjectList> list =
            TObjectList::CreateFromNode(*screen, GetSettings("project/Screens/Picture"), nullptr, progress);
        RefCounterPtr<TScrollPanel> roll;
        ASSERT_TRUE(list->FindObject("Roll", roll));
        // Half way through the roll: the content has moved by half of its
        // own height and the panel's.
        list->Update((roll->GetContentHeight() + roll->GetHeight()) / 2.0f / 40.0f);

        testing::ExpectListPicture(*context, *list, std::string(KOL_TEST_DATA_DIR) + "/ui_screen.png");
    }
    context.Reset();
}

}  // namespace
}  // namespace kol
