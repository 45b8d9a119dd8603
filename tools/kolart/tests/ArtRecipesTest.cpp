/*
 * Tests the SVG art recipes and the art builder at three levels. Single recipes are rendered with
 * RenderSvg and checked for size, scale, clear corners and distinct looks. The whole set is built
 * once by BuildArt into a suite-wide temporary folder, which the ArtSetTest tests only read, and
 * is compared against the checker, the recipes and the names the board and themes expect. Small
 * recipe folders written per test check the manifest and layer rules, where a bad item must throw
 * Exception. KOL_ART_RECIPES and KOL_FONT_FOLDER are folder paths defined at build time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/kolart/ArtBuilder.h"
#include "tools/kolart/ArtChecker.h"
#include "tools/kolart/PngFiles.h"
#include "tools/kolart/SvgRenderer.h"

namespace kol::impl {
namespace {

// Recipes are named relative to this folder, as in "board/symbol_1.svg".
const std::string kRecipes = KOL_ART_RECIPES;

// The scale multiplies the rendered size. For example, the 64x64 symbol_1 at 1.5 becomes 96x96.
ArtImage Render(const std::string& recipe, double scale = 1.0) {
    return RenderSvg(kRecipes + "/" + recipe, scale);
}

// Channel 3 of each pixel is alpha. Only the four corner pixels are tested, so the image must be
// at least 1x1.
bool CornersAreClear(const ArtImage& image) {
    const int32_t right = image.width - 1;
    const int32_t bottom = image.height - 1;
    return image.Pixel(0, 0)[3] == 0 && image.Pixel(right, 0)[3] == 0 && image.Pixel(0, bottom)[3] == 0 &&
           image.Pixel(right, bottom)[3] == 0;
}

TEST(ArtRecipes, RenderAtTheirSizeWithClearCorners) {
    struct Case {
        const char* recipe;
        IntSize size;
    };
    const Case cases[] = {
        {"board/symbol_1.svg", {64, 64}},    {"board/symbol_joker_2.svg", {64, 64}},
        {"board/chain_2.svg", {64, 64}},     {"board/frame_top.svg", {64, 12}},
        {"ui/button_normal.svg", {200, 56}}, {"ui/panel.svg", {320, 240}},
        {"ui/cursor.svg", {32, 32}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.recipe);
        const ArtImage image = Render(item.recipe);
        EXPECT_EQ(image.Size(), item.size);
        EXPECT_TRUE(CornersAreClear(image));
        // A visible bounds width above zero proves the recipe drew something.
        EXPECT_GT(FindVisibleBounds(image).Width(), 0);
    }
}

TEST(ArtRecipes, ScaleWithTheGraphicsSet) {
    const ArtImage image = Render("board/symbol_1.svg", 1.5);
    EXPECT_EQ(image.Size(), (IntSize{96, 96}));
    EXPECT_TRUE(CornersAreClear(image));
}

TEST(ArtRecipes, TheBackgroundCoversTheScreen) {
    const ArtImage image = Render("loading/background.svg");
    ASSERT_EQ(image.Size(), (IntSize{1024, 768}));
    // pixels is a flat RGBA array. Starting at index 3 and stepping by 4 visits every alpha byte,
    // and i / 4 is the pixel's number.
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        ASSERT_EQ(image.pixels[i], 255) << "pixel " << i / 4;
    }
}

// Every ball must be told apart by its shape alone, and by its colour alone.
TEST(ArtRecipes, BallsDifferInShapeAndInColour) {
    const char* balls[] = {"symbol_1", "symbol_2", "symbol_3", "symbol_4",
                           "symbol_5", "symbol_6", "symbol_7"};
    struct Look {
        std::vector<bool> shape;  // the opaque pixels of the body
        int colour[3];            // the mean colour of those pixels
    };
    std::vector<Look> looks;
    for (const char* ball : balls) {
        const ArtImage image = Render(std::string("board/") + ball + ".svg");
        Look look{{}, {0, 0, 0}};
        int64_t sums[3] = {0, 0, 0};
        int64_t count = 0;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                const uint8_t* pixel = image.Pixel(x, y);
                // Alpha above 200 counts as body, so soft, half-clear edges stay out of both the
                // shape and the mean colour.
                const bool body = pixel[3] > 200;
                look.shape.push_back(body);
                // The `&& body` in the condition adds colour only for body pixels.
                for (int c = 0; c < 3 && body; ++c) {
                    sums[c] += pixel[c];
                }
                count += body ? 1 : 0;
            }
        }
        // Requiring more than 1200 body pixels also keeps the division by count below away from
        // zero.
        ASSERT_GT(count, 1200) << ball << " fills too little of its cell";
        for (int c = 0; c < 3; ++c) {
            // Integer mean per channel, truncated.
            look.colour[c] = static_cast<int>(sums[c] / count);
        }
        looks.push_back(look);
    }
    // With b < a, each unordered pair is compared once: 21 pairs for the seven balls.
    for (size_t a = 0; a < looks.size(); ++a) {
        for (size_t b = 0; b < a; ++b) {
            SCOPED_TRACE(std::string(balls[a]) + " and " + balls[b]);
            int differentPixels = 0;
            for (size_t i = 0; i < looks[a].shape.size(); ++i) {
                differentPixels += looks[a].shape[i] != looks[b].shape[i] ? 1 : 0;
            }
            // The two masks must differ in more than 300 pixels.
            EXPECT_GT(differentPixels, 300);
            // Colour distance is the sum of the absolute channel differences. For example, means
            // (200,0,0) and (0,200,0) differ by 400.
            int colourDistance = 0;
            for (int c = 0; c < 3; ++c) {
                colourDistance += std::abs(looks[a].colour[c] - looks[b].colour[c]);
            }
            EXPECT_GT(colourDistance, 60);
        }
    }
}

// The whole art set, generated once for the tests below.
class ArtSetTest : public ::testing::Test {
protected:
    // Built once for the whole suite, because the tests below only read the output. The arguments
    // are the recipe folder, the output folder, the "desktop" set that names the gfx/desktop
    // folders, scale 1.0, the font folder and the contact-sheet path.
    static void SetUpTestSuite() {
        folder_ = new testing::TemporaryFolder();
        BuildArt(
            {kRecipes, folder_->File("out"), "desktop", 1.0, KOL_FONT_FOLDER, folder_->File("sheet.png")});
    }
    // folder_ is a raw pointer because the suite hooks are static. Deleting it ends the folder's
    // lifetime.
    static void TearDownTestSuite() { delete folder_; }
    static std::string Output(const std::string& name) { return folder_->File("out/" + name); }

    static testing::TemporaryFolder* folder_;
};
// Definition of the static member. It stays null until SetUpTestSuite runs.
testing::TemporaryFolder* ArtSetTest::folder_ = nullptr;

TEST_F(ArtSetTest, PassesTheChecker) {
    // The fully built set must raise no fault in the checker.
    EXPECT_EQ(CheckArtFolder(folder_->File("out")), std::vector<std::string>{});
}

// The recipe an entry shows: its own file, or for an entry drawn from layers
// the last layer, which lies on top and must show unchanged.
std::string TopRecipe(const XmlNode& manifest, const std::string& name) {
    // Only the manifest's first Atlas child is searched.
    RefCounterPtr<XmlNode> atlas;
    EXPECT_TRUE(manifest.FindChild("Atlas", atlas));
    for (RefCounterPtr<XmlNode> entry = atlas->GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        if (entry->GetAttribute("Name") == name) {
            const std::string layers = entry->GetAttribute("Layers");
            // Takes the text after the last space. With no space, rfind gives npos, npos + 1 wraps
            // to 0, and the whole attribute is returned. For example, "a/red.svg looks/stripe.svg"
            // gives "looks/stripe.svg".
            return layers.substr(layers.rfind(' ') + 1);
        }
    }
    // Names the manifest does not list are drawn from the board recipe of the same name.
    return "board/" + name + ".svg";
}

TEST_F(ArtSetTest, AtlasEntriesShowTheirRecipes) {
    const ArtImage page = ReadPng(Output("gfx/desktop/board.png"));
    const RefCounterPtr<XmlNode> atlas = XmlFactory::LoadFromFile(Output("gfx/desktop/board_atlas.xml"));
    const RefCounterPtr<XmlNode> manifest = XmlFactory::LoadFromFile(kRecipes + "/art.xml");
    int entries = 0;
    for (RefCounterPtr<XmlNode> entry = atlas->GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        const std::string name = entry->GetAttribute("n");
        SCOPED_TRACE(name);
        const ArtImage recipe = Render(TopRecipe(*manifest, name));
        // The untrimmed size oW x oH must equal the size of the rendered recipe.
        EXPECT_EQ(entry->GetIntAttribute("oW", 0), recipe.width);
        EXPECT_EQ(entry->GetIntAttribute("oH", 0), recipe.height);
        const int x = entry->GetIntAttribute("x", 0);
        const int y = entry->GetIntAttribute("y", 0);
        const int offsetX = entry->GetIntAttribute("oX", 0);
        const int offsetY = entry->GetIntAttribute("oY", 0);
        // Walks the trimmed w x h area. The page is read from x,y, and the recipe from the trim
        // offset oX,oY onward.
        for (int row = 0; row < entry->GetIntAttribute("h", 0); ++row) {
            for (int column = 0; column < entry->GetIntAttribute("w", 0); ++column) {
                // PNG keeps straight alpha, so a clear pixel may lose its colour.
                const uint8_t* placed = page.Pixel(x + column, y + row);
                const uint8_t* source = recipe.Pixel(offsetX + column, offsetY + row);
                // Opaque source pixels must match exactly. Otherwise the placed alpha may only be
                // higher, since for layered entries the layers below lie under the top recipe.
                if (source[3] == 255) {
                    ASSERT_TRUE(std::equal(placed, placed + 4, source)) << column << "," << row;
                } else {
                    ASSERT_GE(placed[3], source[3]) << column << "," << row;
                }
            }
        }
        ++entries;
    }
    // The number of board atlas entries the current manifest yields. It changes with the manifest.
    EXPECT_EQ(entries, 97);
}

// The board's symbols carry the three looks the board draws them in, and each
// border shape has its piece.
TEST_F(ArtSetTest, EverySymbolHasItsLooksAndEveryBorderShapeItsPiece) {
    const RefCounterPtr<XmlNode> atlas = XmlFactory::LoadFromFile(Output("gfx/desktop/board_atlas.xml"));
    std::set<std::string> names;
    for (RefCounterPtr<XmlNode> entry = atlas->GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        names.insert(entry->GetAttribute("n"));
    }
    // Four special symbols, seven symbols and five bonuses make 16 symbols. With four looks each,
    // that is 64 names.
    std::vector<std::string> symbols = {"symbol_joker_1", "symbol_joker_2", "stone", "symbol_minigame_1"};
    for (int n = 1; n <= 7; ++n) {
        symbols.push_back("symbol_" + std::to_string(n));
    }
    for (int n = 1; n <= 5; ++n) {
        symbols.push_back("bonus_" + std::to_string(n));
    }
    for (const std::string& symbol : symbols) {
        // The empty suffix is the plain look.
        for (const char* look : {"", "_m", "_sel", "_sel_m"}) {
            EXPECT_TRUE(names.contains(symbol + look)) << symbol + look;
        }
    }
    for (int n = 1; n <= 14; ++n) {
        EXPECT_TRUE(names.contains("border" + std::to_string(n))) << n;
    }
}

TEST_F(ArtSetTest, WritesTheFontThePackedBackgroundAndTheContactSheet) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Output("gfx/desktop/fonts/DejaVuSans20.txt")));
    EXPECT_EQ(ReadPngSize(Output("gfx_packed/desktop/screens000.png")), (IntSize{1024, 1024}));
    const RefCounterPtr<XmlNode> index = XmlFactory::LoadFromFile(Output("gfx_packed/desktop/quads.xml"));
    RefCounterPtr<XmlNode> background;
    for (RefCounterPtr<XmlNode> image = index->GetFirstChildElement(); image;
         image = image->GetNextSiblingElement()) {
        // If several images shared this Source, the last one found would be kept.
        if (image->GetString("Source") == "gfx/desktop/background") {
            background = image;
        }
    }
    ASSERT_TRUE(background) << "the menu's background is not packed";
    // The whole picture, in as many pieces as the pages' free room takes.
    EXPECT_EQ(background->GetString("PackedRects").substr(0, 9), "1024 768 ");
    EXPECT_EQ(ReadPngSize(Output("gfx_packed/desktop/loading000.png")), (IntSize{1024, 1024}));
    const IntSize sheet = ReadPngSize(folder_->File("sheet.png"));
    EXPECT_GT(sheet.width, 1000);
    EXPECT_GT(sheet.height, 700);
}

// The loading screen, the game's first picture, decodes the pages of its
// background: pages shared with other packed images would be decoded as well.
TEST_F(ArtSetTest, TheLoadingBackgroundHasItsAtlasToItself) {
    const RefCounterPtr<XmlNode> index = XmlFactory::LoadFromFile(Output("gfx_packed/desktop/quads.xml"));
    // Keyed by Source, so each image keeps one atlas name.
    std::map<std::string, std::string> atlasBySource;
    for (RefCounterPtr<XmlNode> image = index->GetFirstChildElement(); image;
         image = image->GetNextSiblingElement()) {
        atlasBySource[image->GetString("Source")] = image->GetString("Atlas");
    }
    ASSERT_TRUE(atlasBySource.contains("gfx/desktop/background"));
    const std::string atlas = atlasBySource["gfx/desktop/background"];
    // Every other packed image must name a different atlas than the background.
    for (const auto& [source, other] : atlasBySource) {
        if (source != "gfx/desktop/background") {
            EXPECT_NE(other, atlas) << source;
        }
    }
}

TEST_F(ArtSetTest, ControlLooksAreImagesOfTheirOwnNamedForTheThemes) {
    const struct {
        const char* image;
        const char* recipe;
    } cases[] = {
        {"button_s", "ui/button_normal.svg"},
        {"button_m", "ui/button_hover.svg"},
        {"button_p", "ui/button_pressed.svg"},
        {"button_g", "ui/button_disabled.svg"},
        {"checkbox_true_s", "ui/checkbox_on.svg"},
        {"checkbox_false_m", "controls/checkbox_off_hover.svg"},
        {"slider_knob_p", "controls/slider_knob_pressed.svg"},
        {"edit_caret", "controls/edit_caret.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        // Control looks are written as separate PNG files under gfx/desktop, named after the theme
        // image.
        const ArtImage written = ReadPng(Output(std::string("gfx/desktop/") + c.image + ".png"));
        const ArtImage recipe = Render(c.recipe);
        ASSERT_EQ(written.Size(), recipe.Size());
        for (int32_t y = 0; y < recipe.height; ++y) {
            for (int32_t x = 0; x < recipe.width; ++x) {
                // Only alpha is compared, so the colours may differ but the coverage must match
                // pixel for pixel.
                ASSERT_EQ(written.Pixel(x, y)[3], recipe.Pixel(x, y)[3]) << x << "," << y;
            }
        }
    }
}

TEST(ArtManifest, AnImageNeedsARecipeInAFolderAndAPlainName) {
    // Each item breaks one rule: a missing Name, a recipe outside any folder, a Name with "..", a
    // leading slash, an empty part or a trailing slash, a recipe path with "..", and a recipe that
    // is not SVG.
    const char* const items[] = {
        "<Image Recipe=\"ui/button_normal.svg\"/>",
        "<Image Recipe=\"button_normal.svg\" Name=\"b\"/>",
        "<Image Recipe=\"ui/button_normal.svg\" Name=\"../b\"/>",
        "<Image Recipe=\"ui/button_normal.svg\" Name=\"a/../b\"/>",
        "<Image Recipe=\"ui/button_normal.svg\" Name=\"/b\"/>",
        "<Image Recipe=\"ui/button_normal.svg\" Name=\"a//b\"/>",
        "<Image Recipe=\"ui/button_normal.svg\" Name=\"a/\"/>",
        "<Image Recipe=\"ui/../ui/button_normal.svg\" Name=\"b\"/>",
        "<Image Recipe=\"ui/button_normal.png\" Name=\"b\"/>",
    };
    for (const char* item : items) {
        SCOPED_TRACE(item);
        // A fresh folder per item, holding only the ui recipes and a manifest of that single item.
        testing::TemporaryFolder folder;
        std::filesystem::create_directories(folder.File("recipes"));
        std::filesystem::copy(kRecipes + "/ui", folder.File("recipes/ui"));
        {
            // The braces close the stream, so the manifest is complete on disk before BuildArt
            // reads it.
            std::ofstream manifest(folder.File("recipes/art.xml"));
            manifest << "<Art>" << item << "</Art>";
        }
        EXPECT_THROW(
            BuildArt({folder.File("recipes"), folder.File("out"), "desktop", 1.0, KOL_FONT_FOLDER, ""}),
            Exception);
    }
}

TEST(ArtManifest, AnImageNamedInFoldersIsWrittenInThem) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.File("recipes"));
    std::filesystem::copy(kRecipes + "/ui", folder.File("recipes/ui"));
    {
        std::ofstream manifest(folder.File("recipes/art.xml"));
        // The slashes in the Name become nested folders under gfx/desktop.
        manifest << "<Art><Image Recipe=\"ui/button_normal.svg\" Name=\"city/walker/0\"/></Art>";
    }
    BuildArt({folder.File("recipes"), folder.File("out"), "desktop", 1.0, KOL_FONT_FOLDER, ""});
    const ArtImage written = ReadPng(folder.File("out/gfx/desktop/city/walker/0.png"));
    EXPECT_EQ(written.Size(), Render("ui/button_normal.svg").Size());
}

// Recipes of a test's own: a red square under a half-clear blue stripe, and a
// recipe of another size.
class LayeredEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.File("recipes/a"));
        std::filesystem::create_directories(folder_.File("recipes/looks"));
        // red is an opaque 8x8 square. stripe covers the left 4 columns with blue at half opacity.
        // big is 16x16, so it cannot be layered with the 8x8 recipes.
        Write("a/red.svg", Svg(8, "<rect x=\"0\" y=\"0\" width=\"8\" height=\"8\" fill=\"#FF0000\"/>"));
        Write(
            "looks/stripe.svg",
            Svg(8, "<rect x=\"0\" y=\"0\" width=\"4\" height=\"8\" fill=\"#0000FF\" fill-opacity=\"0.5\"/>"));
        Write("looks/big.svg",
              Svg(16, "<rect x=\"0\" y=\"0\" width=\"16\" height=\"16\" fill=\"#00FF00\"/>"));
    }

    // Builds a square SVG whose width, height and viewBox all use the given side.
    static std::string Svg(int size, const std::string& body) {
        const std::string side = std::to_string(size);
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
               "\" viewBox=\"0 0 " + side + " " + side + "\">" + body + "</svg>";
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the next step reads it.
        std::ofstream(folder_.File("recipes/" + name)) << text;
    }

    void Build(const std::string& atlasContent) {
        // An Atlas with Folder "a" writes page a.png and description a_atlas.xml. The recipes
        // inside folder a become entries named after their files, such as "red", next to the
        // listed entries.
        Write("art.xml", "<Art><Atlas Folder=\"a\">" + atlasContent + "</Atlas></Art>");
        BuildArt({folder_.File("recipes"), folder_.File("out"), "desktop", 1.0, KOL_FONT_FOLDER, ""});
    }

    // The pixel at (x, y) of the entry's untrimmed image, read from the page.
    std::vector<uint8_t> EntryPixel(const std::string& name, int x, int y) {
        const ArtImage page = ReadPng(folder_.File("out/gfx/desktop/a.png"));
        const RefCounterPtr<XmlNode> atlas =
            XmlFactory::LoadFromFile(folder_.File("out/gfx/desktop/a_atlas.xml"));
        for (RefCounterPtr<XmlNode> entry = atlas->GetFirstChildElement(); entry;
             entry = entry->GetNextSiblingElement()) {
            if (entry->GetAttribute("n") == name) {
                // Converts untrimmed coordinates to page coordinates by subtracting the trim
                // offset. For example, an entry at x 10 with oX 2 maps pixel 3 to page column 11.
                // Asking for a trimmed-away pixel reads a neighbouring part of the page.
                const uint8_t* pixel =
                    page.Pixel(entry->GetIntAttribute("x", 0) - entry->GetIntAttribute("oX", 0) + x,
                               entry->GetIntAttribute("y", 0) - entry->GetIntAttribute("oY", 0) + y);
                return {pixel, pixel + 4};
            }
        }
        // ADD_FAILURE does not stop the test. The empty result is why callers check the size
        // before indexing.
        ADD_FAILURE() << "no entry " << name;
        return {};
    }

    testing::TemporaryFolder folder_;
};

TEST_F(LayeredEntryTest, DrawsEachLayerOverTheOnesBefore) {
    Build(
        "<Entry Name=\"red_striped\" Layers=\"a/red.svg looks/stripe.svg\"/>"
        "<Entry Name=\"stripe_under\" Layers=\"looks/stripe.svg  a/red.svg\"/>");

    EXPECT_EQ(EntryPixel("red", 1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    const std::vector<uint8_t> striped = EntryPixel("red_striped", 1, 1);
    ASSERT_EQ(striped.size(), 4u);
    // Half-opaque blue over opaque red gives about 128 red and 128 blue, still fully opaque.
    EXPECT_NEAR(striped[0], 128, 2);
    EXPECT_NEAR(striped[2], 128, 2);
    EXPECT_EQ(striped[3], 255);
    // Column 6 is right of the 4-column stripe, so it stays pure red.
    EXPECT_EQ(EntryPixel("red_striped", 6, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    // With red on top, the stripe below is hidden. The double space between layers is accepted.
    EXPECT_EQ(EntryPixel("stripe_under", 1, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(LayeredEntryTest, RefusesEntriesItCannotDraw) {
    // Each entry must throw: layers of different sizes, empty Layers, no Name, a Name with "..", a
    // layer outside a folder, a layer path with "..", a missing layer file, and Layers on an Image
    // element.
    const char* const entries[] = {
        "<Entry Name=\"x\" Layers=\"a/red.svg looks/big.svg\"/>",
        "<Entry Name=\"x\" Layers=\"\"/>",
        "<Entry Layers=\"a/red.svg\"/>",
        "<Entry Name=\"../x\" Layers=\"a/red.svg\"/>",
        "<Entry Name=\"x\" Layers=\"red.svg\"/>",
        "<Entry Name=\"x\" Layers=\"a/../a/red.svg\"/>",
        "<Entry Name=\"x\" Layers=\"a/missing.svg\"/>",
        "<Image Name=\"x\" Layers=\"a/red.svg\"/>",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        EXPECT_THROW(Build(entry), Exception);
    }
}

}  // namespace
}  // namespace kol::impl
