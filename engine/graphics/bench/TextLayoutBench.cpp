/*
 * Times laying out a generated paragraph of about 2,000 characters in a 480-wide box, without any
 * renderer. AsciiFontLoader gives glyphs that have advances but no pictures, and MakeDrawer wraps
 * it in a font manager and a drawer. LayOut builds a new TextLayout every iteration with the given
 * flags. The two benchmarks differ only in the extra even-lines flag.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/TextLayout.h"

namespace {

// Printable ASCII with advances of 6 to 12 pixels; laying out draws nothing,
// so the glyphs need no pictures and the font no renderer.
class AsciiFontLoader : public kol::impl::BitmapFontLoader {
public:
    AsciiFontLoader() {
        for (char16_t code = u' '; code <= u'~'; ++code) {
            kol::impl::BitmapGlyph glyph;
            glyph.code = code;
            // A page of -1 ties the glyph to no page image, which matches the empty page list.
            glyph.page = -1;
            // Advances run from 6 to 12: a space (code 32) gives 6 + 4 = 10, and '~' (code 126)
            // gives 6 + 0 = 6.
            glyph.advance = 6 + code % 7;
            glyphs_.push_back(glyph);
        }
    }

    std::vector<kol::impl::BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return 16.0f; }
    const std::vector<kol::RefCounterPtr<kol::Image>>& GetPageImages() const override { return pages_; }

private:
    std::vector<kol::impl::BitmapGlyph> glyphs_;
    std::vector<kol::RefCounterPtr<kol::Image>> pages_;
};

kol::RefCounterPtr<kol::BitmapFontDrawer> MakeDrawer() {
    // The manager gets no renderer, and its factory ignores the font name and always returns a new
    // AsciiFontLoader.
    const auto manager = kol::MakeRef<kol::impl::BitmapFontImplManager>(
        nullptr, [](const std::string&) -> kol::RefCounterPtr<kol::impl::BitmapFontLoader> {
            return kol::MakeRef<AsciiFontLoader>();
        });
    const auto font = kol::MakeRef<kol::BitmapFont>(manager, "ascii");
    kol::RefCounterPtr<kol::BitmapFontDrawer> drawer;
    font->CreateDrawer(drawer, 1.0f, 2.0f);
    return drawer;
}

// About 2,000 characters of words of 2 to 9 letters, a few of them coloured,
// with a paragraph break every 60 words.
std::string MakeParagraph() {
    std::string text;
    for (int word = 0; text.size() < 2000; ++word) {
        if (word > 0) {
            // Words are separated by a space, and every 60th word starts on a new line instead.
            text += word % 60 == 0 ? "\n" : " ";
        }
        // Word lengths follow 2 + (word * 7 mod 8), so word 1 has 9 letters and word 2 has 8. Each
        // word repeats a single letter chosen by the word's position modulo 26.
        const std::string letters(static_cast<size_t>(2 + word * 7 % 8), static_cast<char>('a' + word % 26));
        // Every 25th word, word 0 included, is wrapped in a colour tag.
        text += word % 25 == 0 ? "{color:FF8000}" + letters + "{/color}" : letters;
    }
    return text;
}

void LayOut(benchmark::State& state, int flags) {
    const kol::RefCounterPtr<kol::BitmapFontDrawer> drawer = MakeDrawer();
    const std::string text = MakeParagraph();
    for (auto _ : state) {
        const kol::TextLayout layout(480.0f, 0.0f, text, drawer, flags, false);
        benchmark::DoNotOptimize(layout.GetEntries().data());
    }
    // The character count includes the tags and separators, since it is simply the length of the
    // source string.
    state.counters["characters"] = static_cast<double>(text.size());
}

void BM_LayOutParagraph(benchmark::State& state) {
    LayOut(state, kol::kTextCenterHorizontally);
}
BENCHMARK(BM_LayOutParagraph)->Unit(benchmark::kMicrosecond);

// The second pass runs the whole layout again.
void BM_LayOutParagraphWithEvenLines(benchmark::State& state) {
    LayOut(state, kol::kTextCenterHorizontally | kol::kTextEvenLines);
}
BENCHMARK(BM_LayOutParagraphWithEvenLines)->Unit(benchmark::kMicrosecond);

}  // namespace
