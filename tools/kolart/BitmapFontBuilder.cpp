/*
 * Renders TrueType glyphs with FreeType into a one-row strip plus a text description of it, and
 * draws plain text into an image. BuildBitmapFont renders each requested character the face has,
 * lays the glyphs side by side on one base line, copies them into the strip and has Describe write
 * the four lists. DrawText renders byte by byte and blends each glyph at its pen position. Each
 * call opens its own SizedFace, so calls share nothing.
 */
#include "tools/kolart/BitmapFontBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "engine/core/base/Exception.h"

namespace kol::impl {
namespace {

// Clear columns between glyphs, so that filtering never mixes two of them.
constexpr int32_t kGlyphGap = 1;

struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// A FreeType library and one face, sized.
class SizedFace {
public:
    // If a later step throws, the library and face already held are released by their unique_ptrs.
    SizedFace(const std::string& fontFile, int32_t pixelSize) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            throw Exception("Cannot start FreeType.");
        }
        library_.reset(library);
        FT_Face face = nullptr;
        if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
            throw Exception("Cannot open the font " + fontFile + ".");
        }
        face_.reset(face);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            throw Exception("Cannot size the font " + fontFile + " at " + std::to_string(pixelSize) +
                            " pixels.");
        }
    }

    FT_Face Get() const { return face_.get(); }

    // Renders a character; false when the face has no glyph for it.
    bool Render(char32_t character) const {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), character);
        return index != 0 && FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER) == 0;
    }

private:
    // Declared before face_, so members are destroyed face first and its library after.
    std::unique_ptr<FT_LibraryRec_, LibraryRelease> library_;
    std::unique_ptr<FT_FaceRec_, FaceRelease> face_;
};

struct RenderedGlyph {
    char32_t character = 0;
    int32_t advance = 0;
    int32_t left = 0;
    int32_t top = 0;
    ArtImage coverage;  // white, the coverage in alpha
};

RenderedGlyph CopyGlyph(char32_t character, FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    // FreeType gives the advance in 26.6 fixed point, so >> 6 takes whole pixels: 640 becomes 10.
    RenderedGlyph glyph{character, static_cast<int32_t>(slot->advance.x >> 6), slot->bitmap_left,
                        slot->bitmap_top,
                        ArtImage(static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows))};
    for (int32_t y = 0; y < glyph.coverage.height; ++y) {
        for (int32_t x = 0; x < glyph.coverage.width; ++x) {
            uint8_t* to = glyph.coverage.Pixel(x, y);
            to[0] = to[1] = to[2] = 255;
            // Rows lie pitch bytes apart in FreeType's buffer; one byte per pixel is read as
            // coverage.
            to[3] = bitmap.buffer[y * bitmap.pitch + x];
        }
    }
    return glyph;
}

// Encodes a code point as one to four UTF-8 bytes; U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Glyphs stand on one base line; each glyph's rectangle spans the strip's
// full height, so that its offset y is 0 and the line height is the strip's.
std::string Describe(const std::vector<RenderedGlyph>& glyphs, const std::vector<int32_t>& columns,
                     int32_t height) {
    std::string chars = "Define CharList\n(";
    std::string widths = "Define WidthList\n(";
    std::string rects = "Define RectList\n(";
    std::string offsets = "Define OffsetList\n(";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const char* separator = i == 0 ? "" : ",";
        // Sixteen characters per line of the character list.
        chars += i % 16 == 0 ? "\n" : " ";
        chars += "'";
        AppendUtf8(chars, glyphs[i].character);
        chars += "'";
        widths += separator + std::to_string(glyphs[i].advance);
        // An empty glyph such as the space still gets width 1, matching the column it was given,
        // so its rectangle is never empty.
        const int32_t width = std::max(glyphs[i].coverage.width, 1);
        rects += std::string(separator) + "(" + std::to_string(columns[i]) + ",0," + std::to_string(width) +
                 "," + std::to_string(height) + ")";
        offsets += std::string(separator) + "(" + std::to_string(glyphs[i].left) + ",0)";
    }
    return chars + "\n)\n" + widths + ")\n" + rects + ")\n" + offsets + ")\n";
}

}  // namespace

std::vector<char32_t> DefaultFontCharacters() {
    std::vector<char32_t> characters;
    // Printable ASCII, Latin-1 from U+00A1 without the soft hyphen, and the euro sign: 95 + 94 + 1
    // = 190 characters.
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        characters.push_back(c);
    }
    for (char32_t c = 0xA1; c <= 0xFF; ++c) {
        if (c != 0xAD) {  // the soft hyphen is never drawn
            characters.push_back(c);
        }
    }
    characters.push_back(U'\u20AC');
    return characters;
}

BitmapFont BuildBitmapFont(const std::string& fontFile, int32_t pixelSize,
                           const std::vector<char32_t>& characters) {
    const SizedFace face(fontFile, pixelSize);
    std::vector<RenderedGlyph> glyphs;
    // Adding 63 before the shift rounds the 26.6 metrics up to whole pixels; an ascender of 1000
    // gives 16.
    int32_t ascent = static_cast<int32_t>((face.Get()->size->metrics.ascender + 63) >> 6);
    int32_t descent = static_cast<int32_t>((-face.Get()->size->metrics.descender + 63) >> 6);
    for (const char32_t character : characters) {
        // Characters the face lacks are left out of the strip and the description alike.
        if (!face.Render(character)) {
            continue;
        }
        glyphs.push_back(CopyGlyph(character, face.Get()->glyph));
        // Glyphs rising above the ascender or dropping below the descender make the strip taller,
        // so none is cut.
        ascent = std::max(ascent, glyphs.back().top);
        descent = std::max(descent, glyphs.back().coverage.height - glyphs.back().top);
    }
    std::vector<int32_t> columns;
    int32_t width = 0;
    for (const RenderedGlyph& glyph : glyphs) {
        columns.push_back(width);
        // Widths 5, 0 and 7 give columns 0, 6 and 8 and a strip 16 wide.
        width += std::max(glyph.coverage.width, 1) + kGlyphGap;
    }
    // At least one pixel wide even when no glyph was rendered.
    BitmapFont font{ArtImage(std::max(width, 1), ascent + descent), {}};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const ArtImage& coverage = glyphs[i].coverage;
        // Each glyph's top goes ascent minus its bearing down, so every base line falls on row
        // ascent.
        CopyPixels(coverage, {0, 0, coverage.width, coverage.height}, font.strip, columns[i],
                   ascent - glyphs[i].top);
    }
    font.description = Describe(glyphs, columns, font.strip.height);
    return font;
}

void DrawText(ArtImage& target, const std::string& fontFile, int32_t pixelSize, int32_t x, int32_t baseline,
              const std::string& text, uint32_t rgb) {
    const SizedFace face(fontFile, pixelSize);
    for (const char c : text) {
        // Each byte is one character, read as a code point up to 255; the text is not decoded as
        // UTF-8.
        if (!face.Render(static_cast<unsigned char>(c))) {
            continue;
        }
        RenderedGlyph glyph = CopyGlyph(static_cast<unsigned char>(c), face.Get()->glyph);
        for (size_t i = 0; i < glyph.coverage.pixels.size(); i += 4) {
            // The white coverage takes the colour 0xRRGGBB while its alpha stays the coverage.
            glyph.coverage.pixels[i] = static_cast<uint8_t>(rgb >> 16);
            glyph.coverage.pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
            glyph.coverage.pixels[i + 2] = static_cast<uint8_t>(rgb);
        }
        // bitmap_left and bitmap_top place the glyph relative to the pen and the base line.
        BlendPixels(glyph.coverage, target, x + glyph.left, baseline - glyph.top);
        x += glyph.advance;
    }
}

}  // namespace kol::impl
