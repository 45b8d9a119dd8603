/*
 * Tests small setting helpers: range and font-setting parsing, building a font from a setting
 * through a font manager whose loader is recorded, and looking up texts by an id whose first part
 * names the text table. Each table lists inputs with their expected results, including empty,
 * partial and malformed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/ui/FontSetting.h"
#include "engine/ui/RangeSetting.h"
#include "engine/ui/TextLookup.h"

namespace kol {
namespace {

TEST(ParseRange, ReadsOneOrTwoNumbersSeparatedByAMinus) {
    const struct {
        const char* text;
        float minimum;
        float maximum;
    } cases[] = {
        {"2-5", 2.0f, 5.0f},   {"3", 3.0f, 3.0f},      {"", -1.0f, -1.0f},
        {"-5", -1.0f, 5.0f},   {"2.5-x", 2.5f, -1.0f}, {"a", -1.0f, -1.0f},
        {"1-2-3", 1.0f, 2.0f}, {"7-", 7.0f, -1.0f},    {"1e99-4", -1.0f, 4.0f},
    };
    for (const auto& c : cases) {
        const FloatRange range = ParseRange(c.text, -1.0f);
        EXPECT_FLOAT_EQ(range.minimum, c.minimum) << c.text;
        EXPECT_FLOAT_EQ(range.maximum, c.maximum) << c.text;
    }
}

TEST(ParseFontSetting, ANameAndAnOptionalColour) {
    const Color white{255, 255, 255, 255};
    const struct {
        const char* text;
        const char* name;
        Color color;
    } cases[] = {
        {"Arial", "Arial", white},
        {"Arial,FF0000", "Arial", {255, 0, 0, 255}},
        {"Arial,10203040,extra", "Arial", {0x10, 0x20, 0x30, 0x40}},
        {"Arial,nonsense", "Arial", white},
        {"Arial,", "Arial", white},
        {"", "", white},
        {",00FF00", "", {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        const FontSetting setting = ParseFontSetting(c.text);
        EXPECT_EQ(setting.name, c.name) << c.text;
        EXPECT_EQ(setting.color, c.color) << c.text;
    }
}

// A font of one glyph and no page pictures, so that no renderer is needed.
class OneGlyphLoader : public impl::BitmapFontLoader {
public:
    OneGlyphLoader() {
        impl::BitmapGlyph glyph;
        glyph.code = u'A';
        // A page of -1 ties the glyph to no page picture, matching the empty page list, so
        // building the font needs no renderer.
        glyph.page = -1;
        glyph.advance = 5;
        glyphs_.push_back(glyph);
    }
    std::vector<impl::BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return 10.0f; }
    const std::vector<RefCounterPtr<Image>>& GetPageImages() const override { return pages_; }

private:
    std::vector<impl::BitmapGlyph> glyphs_;
    std::vector<RefCounterPtr<Image>> pages_;
};

TEST(CreateFontFromSetting, LoadsTheNamedFontInTheSettingsColour) {
    const testing::LoaderDataFolder data;
    std::vector<std::string> loaded;
    // No renderer, and a loader callback that records each name it is asked for and returns the
    // one-glyph font.
    const auto manager = MakeRef<impl::BitmapFontImplManager>(nullptr, [&](const std::string& name) {
        loaded.push_back(name);
        return RefCounterPtr<impl::BitmapFontLoader>(MakeRef<OneGlyphLoader>());
    });
    const RefCounterPtr<BitmapFont> font = CreateFontFromSetting(manager, "Title,00FF0080");
    // Only the part before the comma reaches the loader, and it is asked once.
    EXPECT_EQ(loaded, std::vector<std::string>{"Title"});
    EXPECT_EQ(font->GetColor(), (Color{0, 255, 0, 128}));
    // A single use of the shared implementation, held by the one font made here.
    EXPECT_EQ(manager->GetUseCount(font->GetImpl()), 1);
}

TEST(GetTextByQualifiedId, TheFirstComponentNamesTheTextTable) {
    const testing::LoaderDataFolder data;
    data.WriteGameData("xml/text_Common.xml", "<Texts>" + testing::EnglishText("Ok", "Fine") + "</Texts>");
    // "Common/..." ids are read from "xml/text_Common.xml" and "project/..." ids from
    // "xml/text_project.xml"; the rest of the id is the key within that table.
    data.WriteGameData("xml/text_project.xml",
                       "<Texts>" + testing::EnglishText("Screens/Menu/Title", "Main menu") + "</Texts>");
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    const struct {
        const char* id;
        const char* text;
        bool found;
    } cases[] = {
        {"Common/Ok", "Fine", true},
        {"project/Screens/Menu/Title", "Main menu", true},
        // What every lookup gives for a missing id.
        {"Common/Cancel", "?Cancel?", false},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to the expected value, so the test passes only if the lookup
        // writes it.
        bool found = !c.found;
        EXPECT_EQ(GetTextByQualifiedId(c.id, &found), c.text) << c.id;
        EXPECT_EQ(found, c.found) << c.id;
    }
}

}  // namespace
}  // namespace kol
