/*
 * Unit tests for Text, each built through the fixture's MakeText over the font "main" and checked
 * through its layout (read with Lines), its drawer and glyph sprites, or the batched draws that
 * FlushDraws returns. The constructor points HOME, XDG_DATA_HOME and the application storage into
 * a temporary folder, sets English, and writes the framework texts that placeholders expand to. It
 * then registers the two memory fonts before the BitmapFont over "main" is made. Every glyph is
 * kAdvance wide and every line kLineHeight tall, so the expected positions and heights below are
 * small multiples of 6 and 10.
 */
#include "engine/graphics/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/graphics/tests/FontTestSupport.h"

namespace kol {
namespace {

// Width of every glyph in both test fonts; expected x positions are multiples of it, e.g. the
// third glyph after a space starts at 2 * 6 + 4 = 16.
constexpr float kAdvance = 6.0f;
// Height of each laid-out line: three lines give a layout 30 high, and a trailing break gives 20.
constexpr float kLineHeight = 10.0f;
const Color kRed{255, 0, 0, 255};
const Color kGreen{0, 200, 0, 255};
const Color kBlue{0, 0, 255, 255};

// Every printable ASCII character but the space, each kAdvance wide.
MemoryFont MakeAsciiFont() {
    // Codes u'!' to u'~' give 94 characters. The space is left out, so its width comes from the
    // layout rather than from a glyph.
    std::u16string characters;
    for (char16_t code = u'!'; code <= u'~'; ++code) {
        characters.push_back(code);
    }
    // One advance per character, all equal to kAdvance as an int.
    return MakeMemoryFont(characters, std::vector<int>(characters.size(), static_cast<int>(kAdvance)),
                          kLineHeight);
}

// The laid-out text line by line: the characters of the entries that share a top.
std::vector<std::string> Lines(const TextLayout& layout) {
    return LaidOutLines(layout, "");
}

// Fixture shared by the Text tests on top of FontTest, which supplies the fonts map, the manager
// and the draw recording used here.
class TextTest : public FontTest {
protected:
    // The temporary home keeps player and storage files out of the real user folders. The texts
    // "Player" and "Ombrion" are what {PlayerName} without an active player and {GameName} expand
    // to in the tests below.
    TextTest() {
        environment.Set("HOME", home.Path().c_str());
        environment.Set("XDG_DATA_HOME", home.File("data").c_str());
        ApplicationDataStorage::GetInstance()->SetLocation(home.File("storage"));
        ResourceLoader::GetInstance()->SetLanguageId("EN");
        data.WriteFrameworkTexts(testing::EnglishText("DefaultPlayerName", "Player") +
                                 testing::EnglishText("GameTitle", "Ombrion"));
        // Two fonts with identical metrics under different names, so that SetFont can switch to
        // another font object without changing the layout's numbers.
        fonts["main"] = MakeAsciiFont();
        fonts["other"] = MakeAsciiFont();
        // Made after the fonts are registered, over the name "main".
        font = MakeRef<BitmapFont>(manager, "main");
    }

    // The defaults give an expanded text with no layout flags in a box 200 wide and 0 high. A
    // height of 0 lays the text out in its own height. The last two arguments are the letter and
    // line spacings, as the spacing test shows.
    RefCounterPtr<Text> MakeText(const std::string& text, bool raw = false, int flags = 0,
                                 float boxWidth = 200.0f, float boxHeight = 0.0f) {
        return MakeRef<Text>(boxWidth, boxHeight, font, text, raw, flags, 0.0f, 0.0f);
    }

    // Creates a new player each call and makes it the active one, so a loop over cases adds one
    // player per case.
    static void ActivatePlayer(const std::string& name) {
        PlayerManager& players = *PlayerManager::GetInstance();
        players.SetActivePlayer(players.CreatePlayer(name));
    }

    testing::TemporaryFolder home;
    testing::ScopedEnvironment environment;
    RefCounterPtr<BitmapFont> font;
};

TEST_F(TextTest, PlaceholdersAreExpandedBeforeLayoutUnlessTheTextIsRaw) {
    struct Case {
        std::string text;
        bool raw;
        std::vector<std::string> lines;
        float height;
    };
    // Raw texts keep their placeholders literally. The unknown {Other} and the unclosed "{br" are
    // shown as typed. Each line is 10 high, so "a{br}b" is 20.
    const Case cases[] = {
        // Without an active player the default text stands in; the line break adds an empty line.
        {"{PlayerName}{br}", false, {"Player"}, 2 * kLineHeight},
        {"{br}", true, {"{br}"}, kLineHeight},
        {"a{br}b", false, {"a", "b"}, 2 * kLineHeight},
        {"Hi {GameName}!", false, {"Hi Ombrion!"}, kLineHeight},
        {"{GameName}", true, {"{GameName}"}, kLineHeight},
        {"{Other} {br", false, {"{Other} {br"}, kLineHeight},
    };
    for (const Case& c : cases) {
        const RefCounterPtr<Text> text = MakeText(c.text, c.raw);
        std::vector<std::string> lines = Lines(text->GetLayout());
        // Whether the empty line after a final break holds an entry is the layout's business.
        if (lines.size() > c.lines.size() && lines.back().empty()) {
            lines.pop_back();
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(text->GetLayout().GetHeight(), c.height) << c.text;
        // The text keeps its source string, placeholders included, whatever the layout shows.
        EXPECT_EQ(text->GetText(), c.text);
    }
}

TEST_F(TextTest, ThePlayerNameIsTheActivePlayersWithoutItsBraces) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // A name cannot open a colour tag, break a line or reach another placeholder.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"{color:FF0000}Eve", "color:FF0000Eve"},
        {"Bob{br}", "Bobbr"},
        {"{GameName}", "GameName"},
        {"x{color:FF0000", "xcolor:FF0000"},
    };
    for (const Case& c : cases) {
        ActivatePlayer(c.name);
        // The trailing " z}" checks that a stray closing brace in the text itself survives the
        // expansion. Single-line mode and a box 400 wide keep the result on one line.
        const RefCounterPtr<Text> text = MakeText("{PlayerName} z}", false, kTextSingleLine, 400.0f);
        EXPECT_EQ(Lines(text->GetLayout()), std::vector<std::string>{c.shown + " z}"}) << c.name;
        // A zero colour on every entry shows that no tag in the name took effect.
        for (const TextLayoutEntry& entry : text->GetLayout().GetEntries()) {
            EXPECT_EQ(entry.color, (Color{0, 0, 0, 0})) << c.name;
        }
    }
}

TEST_F(TextTest, ATextInAddModeDrawsInModulateModeAndGetsItsModeBack) {
    const RefCounterPtr<Text> text = MakeText("ab cd");
    // The text is set to blue in add mode before drawing.
    text->SetColor(kBlue, kColorAdd);
    text->Draw();
    const std::vector<testing::RecordedDraw>& draws = FlushDraws();
    // The draw must produce batches, or the loop below would check nothing.
    ASSERT_FALSE(draws.empty());
    for (const testing::RecordedDraw& draw : draws) {
        EXPECT_EQ(draw.state.colorMode, kColorModulate);
        EXPECT_EQ(draw.state.color, kBlue);
    }
    // After drawing, the text and each glyph sprite report add mode again.
    EXPECT_EQ(text->GetColorMode(), kColorAdd);
    EXPECT_EQ(text->GetColor(), kBlue);
    for (const RefCounterPtr<Sprite>& sprite : text->GetDrawer()->GetGlyphSprites()) {
        EXPECT_EQ(sprite->GetColorMode(), kColorAdd);
    }
}

TEST_F(TextTest, ATaggedRunDrawsInItsColourAndTheNextInTheDrawersColour) {
    const RefCounterPtr<Text> text = MakeText("ab {color:FF0000}cd{/color} ef");
    text->SetColor(kGreen, kColorModulate);
    text->Draw();
    const std::vector<testing::RecordedDraw>& draws = FlushDraws();
    // One batch per colour, with one quad per visible glyph.
    ASSERT_EQ(draws.size(), 3u);
    const Color colors[] = {kGreen, kRed, kGreen};
    const int quads[] = {2, 2, 2};
    for (size_t index = 0; index < draws.size(); ++index) {
        EXPECT_EQ(draws[index].state.color, colors[index]) << index;
        EXPECT_EQ(draws[index].count, quads[index] * 4) << index;
    }
    // "cd" follows "ab" and a space of 4 (five eighths of 6, rounded).
    EXPECT_EQ(QuadTopLeft(ReadVertices(draws[1]), 0).x, 2 * kAdvance + 4);
    // The tag colours only its run; the text's own colour stays green.
    EXPECT_EQ(text->GetColor(), kGreen);
}

TEST_F(TextTest, AlphaComponentsAreClampedAndTheirProductReachesTheGlyphs) {
    const RefCounterPtr<Text> text = MakeText("ab");
    struct Step {
        float value;
        int index;
        float stored;
        float combined;
    };
    // Trace of the product: 1.5 clamps to 1 at index 0, then index 2 at 0.5 gives 0.5. Index 4 at
    // 0.5 gives 0.25, and -2 clamps to 0 at index 1, making the product 0. Index 1 at 0.8 gives 1
    // * 0.8 * 0.5 * 0.5 = 0.2.
    const Step steps[] = {{1.5f, 0, 1.0f, 1.0f},
                          {0.5f, 2, 0.5f, 0.5f},
                          {0.5f, 4, 0.5f, 0.25f},
                          {-2.0f, 1, 0.0f, 0.0f},
                          {0.8f, 1, 0.8f, 0.2f}};
    for (const Step& step : steps) {
        text->SetAlpha(step.value, step.index);
        EXPECT_EQ(text->GetAlpha(step.index), step.stored) << step.value;
        EXPECT_FLOAT_EQ(text->GetAlpha(kCombinedComponent), step.combined) << step.value;
        // The drawer and each glyph sprite receive the combined value, not the single component.
        EXPECT_FLOAT_EQ(text->GetDrawer()->GetAlpha(), step.combined) << step.value;
        for (const RefCounterPtr<Sprite>& sprite : text->GetDrawer()->GetGlyphSprites()) {
            EXPECT_FLOAT_EQ(sprite->GetAlpha(0), step.combined) << step.value;
        }
    }
    // Other indexes have no place.
    text->SetAlpha(0.5f, kCombinedComponent);
    // Setting the combined index stores nothing, so the product stays at 0.2.
    EXPECT_FLOAT_EQ(text->GetAlpha(kCombinedComponent), 0.2f);
}

TEST_F(TextTest, SettingTheFontInUseKeepsDrawerAndLayout) {
    const RefCounterPtr<Text> text = MakeText("ab");
    const RefCounterPtr<BitmapFontDrawer> drawer = text->GetDrawer();
    const TextLayout* layout = &text->GetLayout();
    // Setting the font already in use must not rebuild anything; the same drawer and the same
    // layout object are kept.
    text->SetFont(font);
    EXPECT_EQ(text->GetDrawer(), drawer);
    EXPECT_EQ(&text->GetLayout(), layout);

    const RefCounterPtr<BitmapFont> other = MakeRef<BitmapFont>(manager, "other");
    text->SetFont(other);
    // A different font gets a new drawer, and the layout is pointed at that drawer.
    EXPECT_NE(text->GetDrawer(), drawer);
    EXPECT_EQ(text->GetDrawer()->GetFont(), other);
    EXPECT_EQ(text->GetLayout().GetDrawer(), text->GetDrawer());
}

TEST_F(TextTest, ANewFontTakesTheSpacingsTheColourSetOnTheTextAndTheAlpha) {
    const RefCounterPtr<BitmapFont> yellow = MakeRef<BitmapFont>(manager, "other", Color{255, 255, 0, 255});

    // Without a colour of its own the text takes the new font's.
    const RefCounterPtr<Text> plain = MakeRef<Text>(200.0f, 0.0f, font, "ab", false, 0, 1.0f, 2.0f);
    // A non-combined component set before the switch must reach the new drawer as its alpha.
    plain->SetAlpha(0.5f, 3);
    plain->SetFontAndText(yellow, "cd e");
    EXPECT_EQ(plain->GetColor(), (Color{255, 255, 0, 255}));
    EXPECT_EQ(plain->GetDrawer()->GetLetterSpacing(), 1.0f);
    EXPECT_EQ(plain->GetDrawer()->GetLineSpacing(), 2.0f);
    EXPECT_EQ(plain->GetDrawer()->GetAlpha(), 0.5f);
    EXPECT_EQ(plain->GetText(), "cd e");
    EXPECT_EQ(Lines(plain->GetLayout()), std::vector<std::string>{"cd e"});

    // A colour set on the text stays, in modulate mode.
    const RefCounterPtr<Text> coloured = MakeText("ab");
    // Add mode is set here so the check below shows that the font change resets the mode to
    // modulate while keeping red.
    coloured->SetColor(kRed, kColorAdd);
    coloured->SetFont(yellow);
    EXPECT_EQ(coloured->GetColor(), kRed);
    EXPECT_EQ(coloured->GetColorMode(), kColorModulate);
    for (const RefCounterPtr<Sprite>& sprite : coloured->GetDrawer()->GetGlyphSprites()) {
        EXPECT_EQ(sprite->GetColor(), kRed);
        // The glyph sprites start at full alpha because no alpha was set on this text.
        EXPECT_EQ(sprite->GetAlpha(0), 1.0f);
    }
}

TEST_F(TextTest, WithoutABoxHeightTheTextIsLaidOutInItsOwnHeight) {
    struct Case {
        float boxHeight;
        float height;
        float firstTop;
    };
    // Centred vertically: a box of 0 leaves the block where it is.
    const Case cases[] = {{0.0f, 30.0f, 0.0f}, {-5.0f, 30.0f, 0.0f}, {50.0f, 50.0f, 10.0f}};
    for (const Case& c : cases) {
        const RefCounterPtr<Text> text =
            MakeText("a{br}b{br}c", false, kTextCenterVertically, 100.0f, c.boxHeight);
        EXPECT_EQ(text->GetHeight(), c.height) << c.boxHeight;
        const TextLayout& layout = text->GetLayout();
        EXPECT_EQ(layout.GetBoxHeight(), c.height) << c.boxHeight;
        EXPECT_EQ(layout.GetHeight(), 30.0f) << c.boxHeight;
        ASSERT_FALSE(layout.GetEntries().empty());
        EXPECT_EQ(layout.GetEntries().front().rect.top, c.firstTop) << c.boxHeight;
    }
}

TEST_F(TextTest, BoundsAndDrawingStartAtThePlacementsTopLeftCorner) {
    const RefCounterPtr<Text> text = MakeText("ab{br}cd", false, 0, 80.0f);
    ObjectPlacement& placement = text->GetPlacement();
    placement.positions[0] = {100.0f, 50.0f};
    placement.center = {0.5f, 0.5f};
    placement.translations[1] = {5.0f, 7.0f};

    const FloatRect bounds = text->GetBounds(false);
    EXPECT_EQ(bounds.left, 60.0f);
    EXPECT_EQ(bounds.top, 40.0f);
    EXPECT_EQ(bounds.right, 140.0f);
    EXPECT_EQ(bounds.bottom, 60.0f);
    // Passing true adds translations[1] of (5, 7), moving the corner to (65, 47).
    const FloatRect moved = text->GetBounds(true);
    EXPECT_EQ(moved.left, 65.0f);
    EXPECT_EQ(moved.top, 47.0f);

    text->Draw();
    // The text takes its stamp after its glyphs.
    EXPECT_GT(text->GetDepth().sequence, text->GetDrawer()->GetGlyphSprites()[0]->GetDepth().sequence);
    const std::vector<testing::RecordedDraw>& draws = FlushDraws();
    // One colour gives one batch.
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<SpriteVertex> vertices = ReadVertices(draws[0]);
    // Four glyphs of four vertices each make 16 vertices.
    ASSERT_EQ(vertices.size(), 16u);
    EXPECT_EQ(QuadTopLeft(vertices, 0).x, 65.0f);
    EXPECT_EQ(QuadTopLeft(vertices, 0).y, 47.0f);
    EXPECT_EQ(QuadTopLeft(vertices, 2).x, 65.0f);
    // The third quad, "c", starts the second line one line height lower: 47 + 10 = 57.
    EXPECT_EQ(QuadTopLeft(vertices, 2).y, 57.0f);
}

TEST_F(TextTest, ACopyHasItsOwnDrawerAndStartsWithoutColourOrAlpha) {
    const RefCounterPtr<Text> original =
        MakeRef<Text>(120.0f, 40.0f, font, "a{br}b", false, kTextAlignRight, 1.0f, 3.0f);
    original->GetPlacement().positions[2] = {7.0f, 9.0f};
    original->SetColor(kRed, kColorAdd);
    original->SetAlpha(0.25f, 0);
    // Drawing before the copy gives the original a depth stamp that the copy must carry over.
    original->Draw();

    const RefCounterPtr<Text> copy = MakeRef<Text>(*original);
    EXPECT_EQ(copy->GetText(), "a{br}b");
    EXPECT_FALSE(copy->IsRaw());
    EXPECT_EQ(copy->GetLayoutFlags(), kTextAlignRight);
    EXPECT_EQ(copy->GetBoxWidth(), 120.0f);
    EXPECT_EQ(copy->GetBoxHeight(), 40.0f);
    EXPECT_EQ(copy->GetPlacement().positions[2].x, 7.0f);
    EXPECT_EQ(copy->GetPlacement().positions[2].y, 9.0f);
    EXPECT_EQ(copy->GetDepth(), original->GetDepth());

    // The copy keeps the text, flags, box, placement, depth and spacings. It gets a new drawer
    // over the same font and takes the font's colour in modulate mode at full alpha, dropping the
    // red add colour and the 0.25 alpha.
    EXPECT_NE(copy->GetDrawer(), original->GetDrawer());
    EXPECT_EQ(copy->GetDrawer()->GetFont(), font);
    EXPECT_EQ(copy->GetDrawer()->GetLetterSpacing(), 1.0f);
    EXPECT_EQ(copy->GetDrawer()->GetLineSpacing(), 3.0f);
    EXPECT_EQ(copy->GetColor(), font->GetColor());
    EXPECT_EQ(copy->GetColorMode(), kColorModulate);
    EXPECT_EQ(copy->GetAlpha(kCombinedComponent), 1.0f);
    EXPECT_EQ(Lines(copy->GetLayout()), Lines(original->GetLayout()));
}

TEST_F(TextTest, ThePixelSnapReachesEveryGlyphSprite) {
    const RefCounterPtr<Text> text = MakeText("ab");
    text->GetPlacement().integerPositions = false;
    // The snap flag changed on the text's placement reaches the glyph sprites only through this
    // call.
    text->CopyPixelSnapToGlyphs();
    ASSERT_FALSE(text->GetDrawer()->GetGlyphSprites().empty());
    for (const RefCounterPtr<Sprite>& sprite : text->GetDrawer()->GetGlyphSprites()) {
        EXPECT_FALSE(sprite->GetPlacement().integerPositions);
    }
}

}  // namespace
}  // namespace kol
