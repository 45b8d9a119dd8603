// Draws screens decorated by the game's background styler over the shipped
// decoration and art through the Direct3D 8 back end over the software
// device, and compares the pictures byte for byte with the references in
// tests/data. After a change to the drawing, the decoration or the art on
// purpose, rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/ui/ombrion_ui_tests --gtest_filter='StylerPicture*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/stdscreens/TScreen.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

// A popup whose sides are no multiple of the border pieces' 64 pixels, so
// that the last piece of each border is cut, with a button of its own; and a
// screen over the whole window whose sides are multiples, without cancel.
constexpr const char* kScreens =
    "<Popup><Width>540</Width><Height>330</Height><Position>center,center</Position><Center>0.5,0.5</Center>"
    "<Styler>BackgroundStyler</Styler>"
    "<Properties><HeaderTextId>framework/Popups/Settings/TText/Title</HeaderTextId></Properties>"
    "<TButton><OK><Source>gfx/button</Source><Position>center,bottom-60</Position><Center>0.5,0.5</Center>"
    "</OK></TButton></Popup>"
    "<Full><Styler>BackgroundStyler</Styler>"
    "<Properties><HeaderTextId>framework/Screens/HighScores/TText/Title</HeaderTextId>"
    "<HideStylerCancel>true</HideStylerCancel></Properties></Full>"
    "<Tutorial><Width>400</Width><Height>260</Height><Position>center,center</Position>"
    "<Center>0.5,0.5</Center><Styler>TutorialBackgroundStyler</Styler></Tutorial>";

class StylerPictureTest : public ::testing::Test {
protected:
    // The bed registers the game's stylers.
    StylerPictureTest() { bed.WriteScreens(kScreens); }

    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name;
    }

    // The screen, its glints half a second into their first glint, at their brightest.
    kol::RefCounterPtr<kol::TScreen> MakeGlinting(const std::string& name) const {
        kol::RefCounterPtr<kol::TScreen> screen = bed.MakeScreen(name);
        kol::Renderer& renderer = *bed.GetContext().GetRenderer();
        // A new clock lets its first present pass without advancing.
        renderer.AdvanceClocks(0.0f);
        renderer.AdvanceClocks(0.5f);
        screen->Update();
        return screen;
    }

    testing::ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
};

TEST_F(StylerPictureTest, AStyledPopupWithTitleAndCancel) {
    const kol::RefCounterPtr<kol::TScreen> popup = MakeGlinting("Popup");
    kol::testing::ExpectReferencePicture(Reference("styler_popup.png"), bed.Draw([&] { popup->Render(); }));
}

TEST_F(StylerPictureTest, AStyledScreenOverTheWholeWindow) {
    const kol::RefCounterPtr<kol::TScreen> screen = MakeGlinting("Full");
    kol::testing::ExpectReferencePicture(Reference("styler_full_screen.png"),
                                         bed.Draw([&] { screen->Render(); }));
}

TEST_F(StylerPictureTest, AStyledHowToPlayScreenOnPaper) {
    const kol::RefCounterPtr<kol::TScreen> popup = MakeGlinting("Tutorial");
    kol::testing::ExpectReferencePicture(Reference("styler_tutorial.png"),
                                         bed.Draw([&] { popup->Render(); }));
}

}  // namespace
}  // namespace Ombrion
