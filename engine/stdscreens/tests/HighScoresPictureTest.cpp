// Draws the highscores screen through the Direct3D 8 back end over the
// software device and compares the picture byte for byte with the reference
// in tests/data. After a change to the drawing on purpose, rewrite it, look
// at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='HighScoresPicture*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/HighScoresScreen.h"
#include "engine/stdscreens/tests/HighScoresTestSupport.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

std::string Column(const char* id, const char* position, const char* color, const char* alignment) {
    return std::string("<") + id + "><Source>Sans," + color + "</Source><Width>200</Width><HAlignment>" +
           alignment + "</HAlignment><Position>" + position + "</Position></" + id + ">";
}

// A dark blue screen with a title bar, five rows of rank, name, points and
// time 44 pixels apart, and a close button at the bottom.
const std::string kLayout =
    "<Screens><HighScores><BackgroundColor>141E3CFF</BackgroundColor>"
    "<TableSize>5</TableSize><Type>points,minutes</Type><OffsetPositions>44</OffsetPositions>"
    "<TImage><Title><Source>gfx/title</Source><Position>center,top+40</Position><Center>0.5,0</Center></"
    "Title>"
    "</TImage><TText>" +
    Column("Positions", "60,150", "F0C850", "right") + Column("Names", "280,150", "F0E6C8", "left") +
    Column("Values", "420,150", "F0E6C8", "right") + Column("Values1", "560,150", "A0D0F0", "right") +
    "</TText><TButton><Close><Source>gfx/close</Source><Position>center,bottom-40</Position>"
    "<Center>0.5,1</Center></Close></TButton>"
    "<DefaultValues><Value1>5000,300</Value1><Value2>4000,330</Value2><Value3>3000,360</Value3>"
    "<Value4>2000,390</Value4><Value5>1000,420</Value5></DefaultValues></HighScores></Screens>";

class HighScoresPictureTest : public testing::StdScreensFixture {};

TEST_F(HighScoresPictureTest, TheDefaultsAndTwoStoredRecords) {
    const testing::LoaderDataFolder& data = environment.GetData();
    data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                       testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
    data.WriteGameData("gfx/common/fonts/Sans.xml",
                       "<Sans><ALL><Source>DejaVuSans.ttf</Source><Size>20</Size></ALL></Sans>");
    testing::WriteDataPicture(data, "gfx/title", testing::MakeFilledPicture(400, 50, {200, 90, 40, 255}));
    testing::WriteDataPicture(data, "gfx/close_s", testing::MakeFilledPicture(160, 40, {60, 150, 70, 255}));
    data.WriteFrameworkTexts(testing::EnglishText("Screens/HighScores/DefaultNames/Name1", "Rook") +
                             testing::EnglishText("Screens/HighScores/DefaultNames/Name2", "Finch") +
                             testing::EnglishText("Screens/HighScores/DefaultNames/Name3", "Heron"));
    testing::WriteStoredHighScores(testing::StoredRecord(1, "Mira", {"4500", "305"}) +
                                   testing::StoredRecord(2, "Jonas", {"1200", "75"}));
    WriteFramework(std::string(kWindowed800x600) + kLayout);
    MakeContext(testing::TestRenderer::SoftwareDirect3D8);

    const auto screen = MakeRef<HighScoresScreen>(context, "framework/Screens/HighScores", ProgressInfo());
    screen->Show(0);
    screen->Update();
    auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear({64, 64, 64, 255});
    screen->Render();
    renderer.EndFrame();
    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/highscores_screen.png",
                                    testing::ReadDXBackBuffer(renderer));
}

}  // namespace
}  // namespace kol
