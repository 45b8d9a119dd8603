/*
 * Tests the bitmap font manager, its fonts and their drawers against fonts held in memory. The
 * FontTest fixture's loader callback counts each call in `loads` and looks a font up by its
 * lower-case name in `fonts`, so each test fills `fonts` before it makes a BitmapFont. The tests
 * check that loaded fonts are shared and kept until released, that a space and a line break are
 * synthesised, and which fallback glyph is picked. They also check measuring with letter and line
 * spacing, glyph positions read back from the recording renderer, and the colour handed on to
 * drawers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/graphics/tests/FontTestSupport.h"

namespace kol {
namespace {

using BitmapFontTest = FontTest;

TEST_F(BitmapFontTest, OneNameInAnyLetterCaseIsOneFontPerLanguage) {
    fonts["main"] = MakeMemoryFont(u"ab", {5, 7});
    const RefCounterPtr<BitmapFont> first = MakeRef<BitmapFont>(manager, "Main");
    const RefCounterPtr<BitmapFont> second = MakeRef<BitmapFont>(manager, "main");
    EXPECT_EQ(&first->GetImpl(), &second->GetImpl());
    EXPECT_EQ(manager->GetUseCount(first->GetImpl()), 2);
    EXPECT_EQ(loads, 1);

    // The language is part of what identifies a loaded font, so the same name under "DE" makes a
    // second entry and calls the loader a second time.
    ResourceLoader::GetInstance()->SetLanguageId("DE");
    const RefCounterPtr<BitmapFont> german = MakeRef<BitmapFont>(manager, "main");
    EXPECT_NE(&german->GetImpl(), &first->GetImpl());
    EXPECT_EQ(manager->GetFontCount(), 2u);
    EXPECT_EQ(loads, 2);
}

TEST_F(BitmapFontTest, AReleasedFontStaysLoadedUntilTheUnusedAreReleased) {
    fonts["main"] = MakeMemoryFont(u"ab", {5, 7});
    fonts["other"] = MakeMemoryFont(u"c", {4});
    RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "main");
    const impl::BitmapFontImpl* loaded = &font->GetImpl();
    // Dropping the only reference leaves the font loaded with a use count of zero.
    font = nullptr;
    EXPECT_EQ(manager->GetUseCount(*loaded), 0);
    EXPECT_EQ(manager->GetFontCount(), 1u);

    // Using it again needs no load.
    font = MakeRef<BitmapFont>(manager, "main");
    // Still one load: the unused entry was picked up again rather than reloaded.
    EXPECT_EQ(loads, 1);
    font = nullptr;
    manager->ReleaseUnused();
    EXPECT_EQ(manager->GetFontCount(), 0u);

    // Loading another font deletes the unused ones first.
    font = MakeRef<BitmapFont>(manager, "main");
    font = nullptr;
    // "main" is unused when "other" loads, and the count of 1 shows it was removed before "other"
    // was added.
    const RefCounterPtr<BitmapFont> other = MakeRef<BitmapFont>(manager, "other");
    EXPECT_EQ(manager->GetFontCount(), 1u);
    EXPECT_EQ(other->GetImpl().GetName(), "other");
}

TEST_F(BitmapFontTest, ADrawerKeepsItsFontInUse) {
    fonts["main"] = MakeMemoryFont(u"ab", {5, 7});
    const RefCounterPtr<BitmapFontDrawer> drawer = MakeDrawer("main");
    // The drawer's use keeps the font, and the count of 1 shows that the BitmapFont made inside
    // MakeDrawer gave up its own use when it went out of scope.
    manager->ReleaseUnused();
    ASSERT_EQ(manager->GetFontCount(), 1u);
    EXPECT_EQ(manager->GetUseCount(drawer->GetFontImpl()), 1);
}

TEST_F(BitmapFontTest, AFailedLoadAddsNothing) {
    // The fixture's callback throws for an unknown name, and the manager must not keep an entry
    // for it.
    EXPECT_EQ(testing::ThrownMessage([&] { MakeRef<BitmapFont>(manager, "X"); }), "Font does not exist: X.");
    EXPECT_EQ(manager->GetFontCount(), 0u);
}

TEST_F(BitmapFontTest, AMissingSpaceIsSynthesisedFromTheAverageAdvance) {
    struct Case {
        std::vector<int> advances;
        int space;
    };
    // The expected widths match two thirds of the average advance, rounded down: 36 / 3 = 12 gives
    // 8, and 23 / 2 gives 7. With no glyphs at all the space is 0 wide.
    const Case cases[] = {{{10, 12, 14}, 8}, {{10, 13}, 7}, {{}, 0}};
    for (const Case& c : cases) {
        // Without this the cached "main" from the previous case would be returned with its old
        // advances instead of loading the new entry.
        manager->ReleaseUnused();  // the previous case's font
        // Takes as many characters as there are advances, so the last case builds a font with no
        // glyphs.
        fonts["main"] = MakeMemoryFont(std::u16string(u"abc").substr(0, c.advances.size()), c.advances);
        const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "main");
        const impl::BitmapGlyph* space = font->GetImpl().FindGlyph(u' ');
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->advance, c.space) << c.advances.size() << " glyphs";
        // A page of -1 marks a glyph with no image; drawing it emits no quad, as
        // GlyphsAreDrawnAtThePenWithTheirOffsets shows.
        EXPECT_EQ(space->page, -1);
        // The line break is a copy of the space.
        const impl::BitmapGlyph* lineBreak = font->GetImpl().FindGlyph(u'\n');
        ASSERT_NE(lineBreak, nullptr);
        EXPECT_EQ(lineBreak->advance, c.space);
        // The added space and line break must land in code order, so the list stays sorted by
        // code.
        EXPECT_TRUE(std::is_sorted(font->GetImpl().GetGlyphList().begin(),
                                   font->GetImpl().GetGlyphList().end(),
                                   [](const auto& a, const auto& b) { return a.code < b.code; }));
    }
}

TEST_F(BitmapFontTest, AFontsOwnSpaceIsKept) {
    // The font's own space sits between the other glyphs with advance 3 on page 0, so nothing is
    // synthesised for it.
    fonts["main"] = MakeMemoryFont(u"b a", {10, 3, 12});
    const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "main");
    EXPECT_EQ(font->GetImpl().GetSpaceGlyph().advance, 3);
    EXPECT_EQ(font->GetImpl().GetSpaceGlyph().page, 0);
    EXPECT_EQ(font->GetImpl().GetGlyphList().size(), 4u);  // and a line break
}

TEST_F(BitmapFontTest, AMissingCharacterTakesTheFirstFallbackTheFontHas) {
    struct Case {
        std::u16string characters;
        char16_t expected;
    };
    // 'Z' is never in the font. Together the cases show that '-' is taken only when none of '#',
    // '*', '?' is present, that '%' is never taken, and that the synthesised space comes last.
    const Case cases[] = {
        {u"a#-", u'#'}, {u"a-%*", u'*'}, {u"a?-", u'?'}, {u"a-", u'-'}, {u"a", u' '},
    };
    for (const Case& c : cases) {
        manager->ReleaseUnused();  // the previous case's font
        // The advances do not matter here, so every glyph gets 4.
        fonts["main"] = MakeMemoryFont(c.characters, std::vector<int>(c.characters.size(), 4));
        const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, "main");
        const impl::GlyphRun run = font->GetImpl().GetGlyphs(u"aZ");
        ASSERT_EQ(run.Size(), 2u);
        EXPECT_EQ(run[0]->code, u'a');
        EXPECT_EQ(run[1]->code, c.expected) << WideToUtf8(c.characters);
    }
}

// Worked: 'a' is 5 and 'b' is 7, with one letter spacing between them, so 5 + 1 + 7 = 13. The
// height is line height 12 plus line spacing 3 = 15, even for an empty text. For "abab" the width
// is 5 + 7 + 5 + 7 + 3 × 1 = 27.
TEST_F(BitmapFontTest, MeasuringAddsTheLetterSpacingBetweenGlyphsAndOneLine) {
    fonts["main"] = MakeMemoryFont(u"ab", {5, 7}, 12.0f);
    const RefCounterPtr<BitmapFontDrawer> drawer = MakeDrawer("main", 1.0f, 3.0f);
    const FloatPoint text = drawer->MeasureText("ab");
    EXPECT_EQ(text.x, 13.0f);
    EXPECT_EQ(text.y, 15.0f);
    const FloatPoint empty = drawer->MeasureText("");
    EXPECT_EQ(empty.x, 0.0f);
    EXPECT_EQ(empty.y, 15.0f);
    EXPECT_EQ(drawer->MeasureGlyphs(drawer->GetGlyphs("abab")), 27.0f);
    // One glyph per UTF-16 unit: a character outside the basic plane is two.
    EXPECT_EQ(drawer->GetGlyphs("a\xF0\x9F\x98\x80").Size(), 3u);
}

// Without a renderer a font lays texts out as one with a renderer does, and
// draws nothing.
TEST_F(BitmapFontTest, AFontWithoutRendererMeasuresAndLaysOutAsOneWithARenderer) {
    fonts["main"] = MakeMemoryFont(u"ab ", {5, 7, 4}, 12.0f);
    // A second manager with a null renderer. Its callback does not count loads and uses fonts.at,
    // so an unknown name would throw std::out_of_range.
    const auto measuring =
        MakeRef<impl::BitmapFontImplManager>(RefCounterPtr<Renderer>(), [this](const std::string& name) {
            return RefCounterPtr<impl::BitmapFontLoader>(
                MakeRef<MemoryFontLoader>(fonts.at(ToLowerUtf8(name))));
        });
    RefCounterPtr<BitmapFontDrawer> measurer;
    MakeRef<BitmapFont>(measuring, "main")->CreateDrawer(measurer, 1.0f, 0.0f);
    const RefCounterPtr<BitmapFontDrawer> drawer = MakeDrawer("main", 1.0f);

    // With no renderer, no page textures are created.
    EXPECT_TRUE(measurer->GetFontImpl().GetPageTextures().empty());
    EXPECT_EQ(measurer->MeasureText("abba"), drawer->MeasureText("abba"));
    const TextLayout measured(20.0f, 100.0f, "ab ab ab", measurer, kTextCenterHorizontally, false);
    const TextLayout drawn(20.0f, 100.0f, "ab ab ab", drawer, kTextCenterHorizontally, false);
    // Layouts built from the same arguments must break lines identically with either drawer.
    EXPECT_EQ(LaidOutLines(measured, "|"), LaidOutLines(drawn, "|"));
    EXPECT_EQ(measured.GetWidth(), drawn.GetWidth());
    EXPECT_EQ(measured.GetHeight(), drawn.GetHeight());
    FloatPoint pen;
    measurer->DrawGlyphs(measurer->GetGlyphs("ab"), false, pen);
    // The recording renderer saw nothing, since only the renderer-less measurer drew.
    EXPECT_TRUE(renderer->draws.empty());
}

TEST_F(BitmapFontTest, GlyphsAreDrawnAtThePenWithTheirOffsets) {
    MemoryFont memory = MakeMemoryFont(u"ab", {5, 7});
    memory.glyphs[1].offsetX = 1.0f;
    memory.glyphs[1].offsetY = 2.0f;
    fonts["main"] = memory;
    const RefCounterPtr<BitmapFontDrawer> drawer = MakeDrawer("main", 1.0f);
    FloatPoint pen{100.0f, 50.0f};
    drawer->DrawGlyphs(drawer->GetGlyphs("a b"), false, pen);
    // Worked: 'a' is 5, plus spacing 1, the synthesised space 4, spacing 1 and 'b' 7, giving 118.
    // The y value ends one default line height of 10 below the start.
    EXPECT_EQ(pen.x, 100.0f + 5 + 1 + 4 + 1 + 7);
    EXPECT_EQ(pen.y, 60.0f);

    const std::vector<testing::RecordedDraw>& draws = FlushDraws();
    // All glyphs share the one page, so they go out in a single batched draw.
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<SpriteVertex> vertices = ReadVertices(draws[0]);
    // Two quads: the synthesised space draws nothing.
    ASSERT_EQ(vertices.size(), 8u);
    const auto topLeft = [&](size_t quad) { return QuadTopLeft(vertices, quad); };
    EXPECT_EQ(topLeft(0).x, 100.0f);
    EXPECT_EQ(topLeft(0).y, 50.0f);
    // 'b' starts where the pen stood, at 111, and is moved by its own offset (1, 2) to 112 and 52.
    EXPECT_EQ(topLeft(1).x, 100.0f + 5 + 1 + 4 + 1 + 1);
    EXPECT_EQ(topLeft(1).y, 52.0f);
}

TEST_F(BitmapFontTest, TheDrawerTakesTheFontsColour) {
    fonts["main"] = MakeMemoryFont(u"a", {5});
    const Color red{255, 0, 0, 255};
    const RefCounterPtr<BitmapFontDrawer> drawer = MakeDrawer("main", 0.0f, 0.0f, red);
    EXPECT_EQ(drawer->GetColor(), red);
    EXPECT_EQ(drawer->GetColorMode(), 0);
    ASSERT_EQ(drawer->GetGlyphSprites().size(), 1u);
    // Each glyph sprite carries the colour given to the BitmapFont.
    EXPECT_EQ(drawer->GetGlyphSprites()[0]->GetColor(), red);
}

}  // namespace
}  // namespace kol
