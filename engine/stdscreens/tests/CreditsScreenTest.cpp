/*
 * Tests the credits screen: the fixture writes a layout of three images and three buttons plus a
 * backdrop and button picture, then builds one context that every screen in a test shares.
 * MakeScreen sets the loader's language before it constructs a screen, so the "{lng}" part of the
 * logo source resolves to that language. The tests check that the logo falls back to the neutral
 * picture without moving among the images, that each button closes the screen with its own name as
 * the command, and that GetAboutText fills in the game and engine version fields.
 */
#include "engine/stdscreens/CreditsScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/stdscreens/tests/StdScreensFixture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

// A backdrop, the logo and a frame over it, and three buttons.
constexpr const char* kLayout =
    "<Screens><Credits>"
    "<TImage><Backdrop><Source>gfx/backdrop</Source></Backdrop>"
    "<Logo><Source>gfx/logo{lng}</Source><Position>left+10,top+20</Position></Logo>"
    "<Frame><Source>gfx/backdrop</Source></Frame></TImage>"
    "<TButton><Back><Source>gfx/button</Source></Back><More><Source>gfx/button</Source></More>"
    "<Site><Source>gfx/button</Source></Site></TButton>"
    "</Credits></Screens>";

class CreditsScreenTest : public testing::StdScreensFixture {
protected:
    // Only the shared pictures and the layout are written here. Test 61 writes its logo pictures
    // after MakeContext and they are still found, so the pictures are read when a screen is
    // constructed, not when the context is built.
    CreditsScreenTest() {
        const testing::DataFolder& data = environment.GetData();
        testing::WriteDataPicture(data, "gfx/backdrop", testing::MakeFilledPicture(8, 8, {20, 20, 60, 255}));
        testing::WriteDataPicture(data, "gfx/button_s",
                                  testing::MakeFilledPicture(60, 20, {60, 150, 70, 255}));
        WriteFramework(kLayout);
        MakeContext();
    }

    // The language has to be set before MakeRef, because the screen resolves "gfx/logo{lng}" while
    // it is built; a screen made earlier keeps its logo when the language changes later.
    RefCounterPtr<CreditsScreen> MakeScreen(const std::string& language) {
        ResourceLoader::GetInstance()->SetLanguageId(language);
        return MakeRef<CreditsScreen>(context, "framework/Screens/Credits", ProgressInfo());
    }

    // Keeps the TImage objects in the screen's own order and takes the part of each settings path
    // after the last '/'. For example "a/b/Logo" gives "Logo". With no '/', rfind gives npos and
    // npos + 1 wraps to 0, so the whole path is kept.
    static std::vector<std::string> ImageOrder(const CreditsScreen& screen) {
        std::vector<std::string> order;
        for (const auto& object : screen.GetObjects().GetObjects()) {
            if (dynamic_cast<const TImage*>(object.Get()) != nullptr) {
                const std::string& path = object->GetSettingsPath();
                order.push_back(path.substr(path.rfind('/') + 1));
            }
        }
        return order;
    }
    static int LogoWidth(const CreditsScreen& screen) {
        RefCounterPtr<TImage> logo;
        EXPECT_TRUE(screen.GetObjects().FindObject("Logo", logo));
        // If FindObject fails, the EXPECT records the failure and 0 is returned, so the null
        // pointer is never dereferenced.
        return logo ? logo->GetSprite()->GetWidth() : 0;
    }
};

// For "EN", "gfx/logo{lng}" finds gfx/logo_EN, which is 60 wide. For "DE" there is no gfx/logo_DE,
// so the neutral gfx/logo at 80 is used. The order check shows that the fallback logo still sits
// between Backdrop and Frame.
TEST_F(CreditsScreenTest, TheLogoFallsBackToTheLanguageNeutralPictureInItsPlace) {
    // The English logo is 60 pixels wide, the neutral one 80.
    const testing::DataFolder& data = environment.GetData();
    testing::WriteDataPicture(data, "gfx/logo_EN", testing::MakeFilledPicture(60, 30, {200, 160, 40, 255}));
    testing::WriteDataPicture(data, "gfx/logo", testing::MakeFilledPicture(80, 40, {220, 220, 220, 255}));
    const struct {
        const char* language;
        int width;
    } cases[] = {{"EN", 60}, {"DE", 80}};
    for (const auto& c : cases) {
        const RefCounterPtr<CreditsScreen> screen = MakeScreen(c.language);
        EXPECT_EQ(LogoWidth(*screen), c.width) << c.language;
        EXPECT_EQ(ImageOrder(*screen), (std::vector<std::string>{"Backdrop", "Logo", "Frame"})) << c.language;
    }
}

TEST_F(CreditsScreenTest, EveryButtonClosesTheScreenWithItsNameAsTheCommand) {
    testing::WriteDataPicture(environment.GetData(), "gfx/logo",
                              testing::MakeFilledPicture(80, 40, {0, 0, 0, 255}));
    // A fresh screen for each name, so a result left by an earlier click cannot be read for the
    // next button.
    for (const char* name : {"Back", "More", "Site"}) {
        const RefCounterPtr<CreditsScreen> screen = MakeScreen("EN");
        RefCounterPtr<TButton> button;
        ASSERT_TRUE(screen->GetObjects().FindObject(name, button));
        screen->OnButtonClick(*button);
        EXPECT_EQ(screen->GetResult().kind, ModalResult::kCommand) << name;
        EXPECT_EQ(screen->GetResult().text, name);
    }
}

// The game version comes from the arguments: 1, 0, 22 gives "1.0.22". The engine part "3.1.3" is
// filled in by GetAboutText itself.
TEST_F(CreditsScreenTest, TheAboutTextCarriesTheGameAndEngineVersions) {
    environment.GetData().WriteFrameworkTexts(
        testing::EnglishText("AboutText",
                             "Game {GameMajor}.{GameMinor}.{GameBuild}, engine "
                             "{FrameworkMajor}.{FrameworkMinor}.{FrameworkBuild}") +
        testing::EnglishText("GameTitle", "Ombrion"));
    // Clears the loader cache so the texts written just above are read rather than any cached
    // earlier.
    ResourceLoader::GetInstance()->ClearCache();
    std::string title;
    std::string text;
    GetAboutText(1, 0, 22, &title, &text);
    EXPECT_EQ(text, "Game 1.0.22, engine 3.1.3");
    EXPECT_EQ(title, "Ombrion");
    std::string onlyText;
    // A null title pointer is accepted, and the text comes out the same as when the title is also
    // requested.
    GetAboutText(1, 0, 22, nullptr, &onlyText);
    EXPECT_EQ(onlyText, text);
}

}  // namespace
}  // namespace kol
