// Draws a message box through the Direct3D 8 back end over the software
// device and compares the picture byte for byte with the reference in
// tests/data. After a change to the drawing on purpose, rewrite it, look at
// it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='MessageScreenPicture*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/MessageScreen.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

// An ivory box with a blue header, a dark message of two lines in DejaVu
// Sans, a picture and the Yes and No buttons in green and red.
constexpr const char* kLayout =
    "<Popups><Message><Width>480</Width><Position>center,center</Position><Center>0.5,0.5</Center>"
    "<BackgroundColor>FAF5E1FF</BackgroundColor>"
    "<TText><Header><Source>Sans,1E3C78</Source><Width>440</Width><HAlignment>center</HAlignment>"
    "<Position>center,top+14</Position><Center>0.5,0</Center></Header>"
    "<Message><Source>Sans,202020</Source><Width>400</Width><HAlignment>center</HAlignment>"
    "<Position>center,top+50</Position><Center>0.5,0</Center></Message></TText>"
    "<TButton><Yes><Source>gfx/yes</Source></Yes><No><Source>gfx/no</Source></No></TButton>"
    "</Message></Popups>";

// A diamond of orange on transparency.
testing::Picture MakeDiamond() {
    return testing::MakePicture(64, 64, [](int x, int y) {
        const bool inside = std::abs(x - 32) + std::abs(y - 32) < 30;
        return inside ? Color{230, 120, 30, 255} : Color{0, 0, 0, 0};
    });
}

class MessageScreenPictureTest : public testing::StdScreensFixture {};

TEST_F(MessageScreenPictureTest, AQuestionWithAHeaderAPictureAndTwoButtons) {
    const testing::DataFolder& data = environment.GetData();
    data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                       testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
    data.WriteGameData("gfx/common/fonts/Sans.xml",
                       "<Sans><ALL><Source>DejaVuSans.ttf</Source><Size>16</Size></ALL></Sans>");
    testing::WriteDataPicture(data, "gfx/yes_s", testing::MakeFilledPicture(100, 30, {60, 150, 70, 255}));
    testing::WriteDataPicture(data, "gfx/no_s", testing::MakeFilledPicture(100, 30, {190, 50, 50, 255}));
    testing::WriteDataPicture(data, "gfx/sign", MakeDiamond());
    WriteFramework(std::string(kWindowed800x600) + kLayout);
    MakeContext(testing::TestRenderer::SoftwareDirect3D8);

    const auto pattern = MakeRef<MessageScreen>(context, "framework/Popups/Message", ProgressInfo());
    MessageDescription message("Leave the city?",
                               "Your builders stop working until you come back to the map of the valley.",
                               {kMessageButtonYes, kMessageButtonNo}, kMessageButtonNo, std::string());
    message.image = MakeRef<Sprite>(
        context->GetRenderer(),
        context->GetGraphicCache()->FindOrCreateTexture(0, ResourceLocator("gfx/sign"), 1).texture);
    const RefCounterPtr<MessageScreen> box = pattern->Create(message);
    box->Update();

    auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear({64, 64, 64, 255});
    box->Render();
    renderer.EndFrame();
    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/message_box.png",
                                    testing::ReadDXBackBuffer(renderer));
}

}  // namespace
}  // namespace kol
