// Draws the loading and the credits screens through the Direct3D 8 back end
// over the software device and compares the pictures byte for byte with the
// references in tests/data. After a change to the drawing on purpose,
// rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='StandardScreensPicture*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/CreditsScreen.h"
#include "engine/stdscreens/LoadingScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

// A bar of 400 x 40 in the lower middle of the window, filled from the left.
constexpr const char* kLoadingLayout =
    "<Screens><Loading><TImage>"
    "<ProgressBarFull><Source>gfx/bar_full</Source><Position>center,bottom-120</Position>"
    "<Center>0.5,0.5</Center></ProgressBarFull>"
    "<ProgressBarEmpty><Source>gfx/bar_empty</Source><Position>center,bottom-120</Position>"
    "<Center>0.5,0.5</Center></ProgressBarEmpty>"
    "</TImage></Loading></Screens>";

// A dark blue screen with a diamond logo at the top, two lines of text and a
// button at the bottom.
constexpr const char* kCreditsLayout =
    "<Screens><Credits><BackgroundColor>141E3CFF</BackgroundColor>"
    "<TImage><Logo><Source>gfx/logo{lng}</Source><Position>center,top+40</Position>"
    "<Center>0.5,0</Center></Logo></TImage>"
    "<TText><Names><Source>Sans,F0E6C8</Source><Width>600</Width><HAlignment>center</HAlignment>"
    "<Position>center,top+220</Position><Center>0.5,0</Center></Names></TText>"
    "<TButton><Back><Source>gfx/back</Source><Position>center,bottom-40</Position>"
    "<Center>0.5,1</Center></Back></TButton>"
    "</Credits></Screens>";

testing::Picture MakeDiamond() {
    return testing::MakePicture(120, 120, [](int x, int y) {
        const bool inside = std::abs(x - 60) + std::abs(y - 60) < 56;
        return inside ? Color{230, 120, 30, 255} : Color{0, 0, 0, 0};
    });
}

class StandardScreensPictureTest : public testing::StdScreensFixture {
protected:
    impl::DXRenderer& Draw(Screen& screen) {
        auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.Clear({64, 64, 64, 255});
        screen.Render();
        renderer.EndFrame();
        return renderer;
    }
};

TEST_F(StandardScreensPictureTest, TheLoadingScreenAtFortyPercent) {
    const testing::DataFolder& data = environment.GetData();
    testing::WriteDataPicture(data, "gfx/bar_empty", testing::MakeFilledPicture(400, 40, {50, 50, 60, 255}));
    testing::WriteDataPicture(data, "gfx/bar_full", testing::MakeFilledPicture(400, 40, {90, 190, 80, 255}));
    WriteFramework(std::string(kWindowed800x600) + kLoadingLayout);
    MakeContext(testing::TestRenderer::SoftwareDirect3D8);

    const auto screen = MakeRef<LoadingScreen>(context, "framework/Screens/Loading", ProgressInfo());
    screen->SetProgress(0.4f);
    screen->Update();
    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/loading_screen.png",
                                    testing::ReadDXBackBuffer(Draw(*screen)));
}

TEST_F(StandardScreensPictureTest, TheCreditsScreenWithTheNeutralLogo) {
    const testing::DataFolder& data = environment.GetData();
    data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                       testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
    data.WriteGameData("gfx/common/fonts/Sans.xml",
                       "<Sans><ALL><Source>DejaVuSans.ttf</Source><Size>18</Size></ALL></Sans>");
    testing::WriteDataPicture(data, "gfx/logo", MakeDiamond());
    testing::WriteDataPicture(data, "gfx/back_s", testing::MakeFilledPicture(160, 40, {60, 150, 70, 255}));
    WriteFramework(std::string(kWindowed800x600) + kCreditsLayout);
    MakeContext(testing::TestRenderer::SoftwareDirect3D8);

    const auto screen = MakeRef<CreditsScreen>(context, "framework/Screens/Credits", ProgressInfo());
    RefCounterPtr<TText> names;
    ASSERT_TRUE(screen->GetObjects().FindObject("Names", names));
    names->ShowText("Design and code: the Ombrion team\nArt: made with our own recipes");
    screen->Update();
    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/credits_screen.png",
                                    testing::ReadDXBackBuffer(Draw(*screen)));
}

}  // namespace
}  // namespace kol
