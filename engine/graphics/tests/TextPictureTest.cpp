// Draws one line of text in DejaVu Sans twice, through the FreeType loader and
// through the legacy font that the art tool generates, with the Direct3D 8
// back end over the software device, and compares the picture byte for byte
// with the reference in tests/data. After a change to the fonts or the drawing
// on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/graphics/kol_graphics_tests --gtest_filter='TextPictureTest.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/Text.h"
#include "engine/render/testing/SoftwareDXRenderer.h"

namespace kol {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 72;
const char* const kLine = "Hello, Привет, 1 234 €";

// A FreeType font "DejaVu" of 15 points (20 pixels at 96 dpi) over a copy of
// the system's DejaVu Sans.
void WriteFreeTypeFont(const testing::LoaderDataFolder& data) {
    data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                       testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
    data.WriteGameData("gfx/common/fonts/DejaVu.xml",
                       "<Font><ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL></Font>");
}

// The art tool's legacy font "DejaVuSans20" (ASCII, Latin-1 and the euro sign
// at 20 pixels), written below the data folder's plain files for the graphics
// set "desktop".
int GenerateLegacyFont(const testing::LoaderDataFolder& data) {
    const std::filesystem::path recipes = std::filesystem::path(data.Root()) / "../recipes";
    std::filesystem::create_directories(recipes);
    testing::WriteFileText((recipes / "art.xml").string(),
                           "<Art><Font Name=\"DejaVuSans20\" File=\"DejaVuSans.ttf\" Size=\"20\"/></Art>");
    return testing::RunProgram({KOLART_PROGRAM, "--set", "desktop", "--font-folder", KOL_FONT_FOLDER,
                                recipes.string(), data.Root() + "/GameData"});
}

class TextPictureTest : public ::testing::Test {
protected:
    RefCounterPtr<Text> MakeLine(const std::string& fontName, float y, const Color& color) {
        const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, fontName, color);
        const RefCounterPtr<Text> text =
            MakeRef<Text>(kWidth - 16.0f, 0.0f, font, kLine, false, 0, 0.0f, 0.0f);
        text->GetPlacement().positions[0] = {8.0f, y};
        return text;
    }

    testing::LoaderDataFolder data;
    testing::SoftwareDXRenderer dx{kWidth, kHeight};
    RefCounterPtr<impl::BitmapFontImplManager> manager =
        MakeRef<impl::BitmapFontImplManager>(dx.GetRenderer());
};

// The FreeType font draws every character; the legacy font has no Cyrillic
// letters and shows its fallback glyph "?" for each of them.
TEST_F(TextPictureTest, OneLineInAFreeTypeAndALegacyFont) {
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    // The first settings read chooses the edition's graphics set once; it
    // happens here, before the set of the generated font is made current.
    PlatformSingleton::GetInstance()->DetectFromEditionOnce();
    GraphicsSet desktop;
    desktop.name = "Desktop";
    desktop.source = "desktop";
    testing::SetCurrentGraphicsSet(desktop);
    WriteFreeTypeFont(data);
    ASSERT_EQ(GenerateLegacyFont(data), 0);
    const RefCounterPtr<Text> freeType = MakeLine("DejaVu", 6.0f, {255, 255, 255, 255});
    const RefCounterPtr<Text> legacy = MakeLine("DejaVuSans20", 40.0f, {255, 220, 120, 255});

    ASSERT_TRUE(dx.GetRenderer()->BeginFrame());
    dx.GetRenderer()->Clear({28, 32, 48, 255});
    freeType->Draw();
    legacy->Draw();
    dx.GetRenderer()->EndFrame();

    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/text_picture.png",
                                    dx.ReadBackBuffer());
}

}  // namespace
}  // namespace kol
