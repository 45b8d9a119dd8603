// Draws buttons in their four looks with captions, a check box each way, a
// slider at 0.3 and a focused edit field with its caret through the Direct3D
// 8 back end over the software device, with the art set that kolart makes of
// data/art, and compares the picture byte for byte with the reference in
// tests/data. After a change to the drawing on purpose, rewrite it, look at
// it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/ui/kol_ui_tests --gtest_filter='ControlPictureTest.*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/tests/PictureTestSupport.h"

namespace kol {
namespace {

std::string Button(const std::string& id, int y, const std::string& keys) {
    return "<" + id + "><Source>gfx/button</Source><Fade>false</Fade><Position>40," + std::to_string(y) +
           "</Position>" + keys + "<Caption><Source>DejaVuSans20</Source><Text>" + id +
           "</Text><HAlignment>center</HAlignment><PressedPosition>2,2</PressedPosition></Caption></" + id +
           ">";
}

std::string Screen() {
    return "<Screens><Picture>"
           "<TButton>" +
           Button("Normal", 40, "") + Button("Hover", 110, "") +
           Button("Pressed", 180, "<Depressed>true</Depressed>") +
           Button("Grayed", 250, "<Grayed>true</Grayed>") +
           "</TButton>"
           "<TCheckBox>"
           "<On><Source>gfx/checkbox</Source><Position>300,40</Position></On>"
           "<Off><Source>gfx/checkbox</Source><Position>350,40</Position></Off>"
           "</TCheckBox>"
           "<TImage><Groove><Source>gfx/slider_track</Source><Position>300,120</Position></Groove></TImage>"
           "<TSlider><Volume><Source>gfx/slider_knob</Source><Position>300,114</Position>"
           "<Width>240</Width><Height>28</Height></Volume></TSlider>"
           "<TPanel><Field><Position>296,198</Position><Width>308</Width><Height>34</Height>"
           "<BackgroundColor>F4F0E6</BackgroundColor></Field></TPanel>"
           "<TEdit><Name><Source>DejaVuSans20,14507A</Source><Position>300,200</Position>"
           "<Width>300</Width><Height>30</Height>"
           "<Cursor><Source>gfx/edit_caret</Source></Cursor></Name></TEdit>"
           "</Picture></Screens>";
}

TEST(ControlPictureTest, ButtonsCheckBoxesASliderAndAnEditField) {
    testing::GameContextTestEnvironment environment;
    const testing::LoaderDataFolder& data = environment.GetData();
    testing::WritePictureWindowSettings(data);
    data.WriteGameData("xml/project.xml", "<project>" + Screen() + "</project>");
    ASSERT_EQ(testing::RunProgram({KOLART_PROGRAM, "--set", "desktop", "--font-folder", KOL_FONT_FOLDER,
                                   KOL_ART_RECIPES, data.Root() + "/GameData"}),
              0);
    testing::UseDesktopGraphicsSet();

    RefCounterPtr<GameContext> context = environment.CreateContext(testing::TestRenderer::SoftwareDirect3D8);
    {
        const auto screen = testing::MakePictureScreen(context);
        ProgressInfo progress;
        const RefCounterPtr<TObjectList> list =
            TObjectList::CreateFromNode(*screen, GetSettings("project/Screens/Picture"), nullptr, progress);
        RefCounterPtr<TButton> hover;
        ASSERT_TRUE(list->FindObject("Hover", hover));
        hover->GetCore().GetAnimation().SetState(kButtonStateMouseOver);
        hover->OnCoreStateChanged(hover->GetCore(), kButtonStateMouseOver);
        RefCounterPtr<TCheckBox> on;
        ASSERT_TRUE(list->FindObject("On", on));
        on->SetChecked(true);
        RefCounterPtr<TSlider> volume;
        ASSERT_TRUE(list->FindObject("Volume", volume));
        volume->SetValue(0.3f);
        RefCounterPtr<TEdit> name;
        ASSERT_TRUE(list->FindObject("Name", name));
        name->SetText("Ombrion");
        name->Focus();
        list->Update(0.01f);

        testing::ExpectListPicture(*context, *list, std::string(KOL_TEST_DATA_DIR) + "/ui_controls.png");
    }
    context.Reset();
}

}  // namespace
}  // namespace kol
