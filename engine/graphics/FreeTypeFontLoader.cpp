/*
 * Turns a font description and a font file into bitmap glyphs on shared page images. The
 * constructor runs fixed steps: the face is opened before it is sized, and glyphs are rendered
 * before they are packed. PlaceOnPages pairs glyphs_ with the rendered images by index, so
 * RenderGlyphs pushes to both together. PlaceOnLine shifts every glyph only once the largest
 * ascent and descent are known.
 */
#include "engine/graphics/FreeTypeFontLoader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/Stream.h"
#include "engine/core/io/XmlNode.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/FontCharacterList.h"
#include "engine/graphics/FreeTypeLibrary.h"
#include "engine/graphics/GlyphPagePacker.h"

namespace kol::impl {

namespace {

constexpr const char* kFontFolder = "xgfx/common/fonts/";
constexpr FT_UInt kDotsPerInch = 96;
// Sizes from the data above this are refused: every glyph becomes an image,
// and 256 points are already 341 pixels to the em.
constexpr float kLargestSize = 256.0f;

// The key's value scaled by the graphics set, or the default as it is when the
// key is missing or no number.
float ReadScaledFloat(const XmlNode& element, const std::string& key, float defaultValue) {
    bool notFound = false;
    const std::string text = element.GetString(key, std::string(), &notFound);
    float value = 0.0f;
    if (notFound || !StringToFloat(text, value)) {
        return defaultValue;
    }
    return ScaleByGraphicsSet(value);
}

// A row of the bitmap's 8-bit coverage, for the pixel modes FreeType renders.
bool ReadCoverageRow(const FT_Bitmap& bitmap, unsigned row, uint8_t* coverage) {
    const int pitch = bitmap.pitch;
    // A negative pitch stores rows bottom-up, so the top row lies at the buffer's far end: row 0
    // of a 10-row bitmap starts 9 pitches in.
    const unsigned char* source =
        pitch >= 0 ? bitmap.buffer + row * static_cast<unsigned>(pitch)
                   : bitmap.buffer + (bitmap.rows - 1 - row) * static_cast<unsigned>(-pitch);
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_GRAY:
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // Coverage is stretched to 0–255 from the bitmap's gray levels: with 256 levels,
                // 128 stays 128. The max keeps a one-level bitmap from dividing by zero.
                coverage[x] =
                    static_cast<uint8_t>(source[x] * 255 / std::max<unsigned>(bitmap.num_grays - 1, 1));
            }
            return true;
        case FT_PIXEL_MODE_MONO:
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // Eight pixels per byte, leftmost in the high bit: pixel 9 is bit 0x40 of byte 1.
                coverage[x] = (source[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
            }
            return true;
        default:
            return false;
    }
}

// White pixels whose alpha is the rendered coverage; null for a pixel mode
// without coverage.
RefCounterPtr<Image> MakeGlyphImage(const FT_Bitmap& bitmap) {
    RefCounterPtr<Image> image(
        new Image(RGBA8888, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)));
    std::vector<uint8_t> coverage(bitmap.width);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        if (!ReadCoverageRow(bitmap, y, coverage.data())) {
            // Every row has the same pixel mode, so an unsupported mode fails on the first row.
            return nullptr;
        }
        uint8_t* pixel = image->GetPixelAddress(0, static_cast<int>(y));
        for (unsigned x = 0; x < bitmap.width; ++x, pixel += 4) {
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = coverage[x];
        }
    }
    return image;
}

}  // namespace

FreeTypeFontLoader::FreeTypeFontLoader(const std::string& fontName) {
    const std::u16string characters = ReadFontCharacterList();
    const Description description = ReadDescription(fontName);
    OpenFace(description.source);
    SetCharSize(description.size);
    std::vector<RefCounterPtr<Image>> glyphImages;
    const Metrics metrics = RenderGlyphs(characters, glyphImages);
    PlaceOnPages(glyphImages);
    PlaceOnLine(metrics, description.lineHeight);
}

FreeTypeFontLoader::Description FreeTypeFontLoader::ReadDescription(const std::string& fontName) {
    const RefCounterPtr<XmlNode> root = ResourceLoader::GetInstance()->GetXmlResourceCache()->LoadDocument(
        ResourceLocator(kFontFolder + fontName), false);
    RefCounterPtr<XmlNode> element;
    const std::string language = ResourceLoader::GetInstance()->GetLanguageId();
    // The language's element comes first. "ALL" is the fallback, and it is also used when the
    // language id is empty; having neither raises the error naming "ALL".
    if ((language.empty() || !root->FindChild(language, element)) && !root->FindChild("ALL", element)) {
        RaiseXmlNodeError(*root, "ALL");
    }
    Description description;
    // Without "Source", the font file carries the description's own name.
    description.source = element->GetString("Source", fontName);
    description.size = ReadScaledFloat(*element, "Size", description.size);
    description.lineHeight = ReadScaledFloat(*element, "LegacyFontHeight", description.lineHeight);
    return description;
}

void FreeTypeFontLoader::OpenFace(const std::string& source) {
    const ResourceLocator locator(kFontFolder + source);
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(locator, stream)) {
        ThrowException("FreeType font file does not exist: " + locator.GetPath() + ".");
    }
    // fontBytes_ is filled before the face opens and is not touched again while the loader lives.
    ReadStreamBytes(fontBytes_, *stream, stream->GetSize());
    face_ = FreeTypeLibrary::GetInstance()->OpenMemoryFace(fontBytes_);
    if (face_ == nullptr) {
        ThrowException("FreeTypeLib failed to create face from file: " + stream->GetName());
    }
}

void FreeTypeFontLoader::SetCharSize(float size) {
    const bool sizable = size <= kLargestSize;  // false for NaN too
    if (sizable) {
        // Points become 26.6 fixed point, 64 units each, and anything under 1 point, negatives
        // included, is raised to 1: 32 gives 2048, 0.5 gives 64.
        charSize_ = std::max(static_cast<long>(std::max(size, 1.0f) * 64.0f), 64L);
    }
    // A size over kLargestSize, or NaN, reaches the same exception as a FreeType refusal, with the
    // asked size in the message.
    if (!sizable || FT_Set_Char_Size(face_.get(), charSize_, charSize_, kDotsPerInch, kDotsPerInch) != 0) {
        ThrowException("FreeTypeLib failed to set char size with params, CharSize: " + FloatToString(size));
    }
}

FreeTypeFontLoader::Metrics FreeTypeFontLoader::RenderGlyphs(const std::u16string& characters,
                                                             std::vector<RefCounterPtr<Image>>& glyphImages) {
    Metrics metrics;
    for (const char16_t code : characters) {
        const FT_UInt index = FT_Get_Char_Index(face_.get(), code);
        // Index 0 is FreeType's missing glyph, so characters the face lacks are dropped rather
        // than drawn.
        if (index == 0 || FT_Load_Glyph(face_.get(), index, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face_->glyph;
        // Glyphs without pixels, such as a space, get no BitmapGlyph at all. This also keeps empty
        // images away from the packer.
        if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) {
            continue;
        }
        RefCounterPtr<Image> image = MakeGlyphImage(slot->bitmap);
        if (!image) {
            continue;
        }
        const int width = image->GetWidth();
        const int rows = image->GetHeight();
        BitmapGlyph glyph;
        glyph.code = code;
        glyph.source = {0, 0, width, rows};
        // The 26.6 advance is truncated to whole pixels: 1000 units, 15.625 pixels, gives 15.
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        if (glyph.advance == 0) {
            // A zero advance falls back to the bitmap width so the pen still moves.
            glyph.advance = width;
        }
        glyph.offsetX = static_cast<float>(slot->bitmap_left);
        // Here offsetY is still relative to the baseline, negative above it; PlaceOnLine later
        // moves it to the line's top.
        glyph.offsetY = static_cast<float>(-slot->bitmap_top);
        metrics.ascent = std::max(metrics.ascent, slot->bitmap_top);
        // Descent is how far the bitmap reaches below the baseline: a 25-row glyph with top 20
        // descends 5.
        metrics.descent = std::max(metrics.descent, rows - slot->bitmap_top);
        glyphs_.push_back(glyph);
        glyphImages.push_back(image);
    }
    return metrics;
}

// Only where each glyph's pixels are changes: its page and its rectangle's place.
void FreeTypeFontLoader::PlaceOnPages(const std::vector<RefCounterPtr<Image>>& glyphImages) {
    std::vector<GlyphPagePacker::Place> places;
    GlyphPagePacker::Pack(glyphImages, places, pageImages_);
    for (size_t index = 0; index < glyphs_.size(); ++index) {
        // places[index] belongs to glyphs_[index] because Pack keeps the input order.
        glyphs_[index].page = places[index].page;
        glyphs_[index].source = places[index].rect;
    }
}

void FreeTypeFontLoader::PlaceOnLine(const Metrics& metrics, float lineHeight) {
    // A line height within 0.00001 of zero counts as not given, and the font's ascent plus descent
    // is used instead.
    lineHeight_ =
        std::fabs(lineHeight) >= 0.00001f ? lineHeight : static_cast<float>(metrics.ascent + metrics.descent);
    // The shift centres the ascent-to-descent box in the line: ascent 24, descent 6 and line
    // height 40 give a baseline at 29, so glyphs span 5 to 35. Without a given height the shift
    // equals the ascent.
    const float shift =
        (static_cast<float>(metrics.ascent) + lineHeight_ - static_cast<float>(metrics.descent)) / 2;
    for (BitmapGlyph& glyph : glyphs_) {
        glyph.offsetY += shift;
    }
}

}  // namespace kol::impl
