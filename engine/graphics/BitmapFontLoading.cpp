/*
 * Chooses how a font name is loaded: a FreeType font from the common fonts folder when that
 * resource exists, otherwise a legacy font whose glyph strip BitmapFontPacker repacks into pages.
 */
#include "engine/graphics/BitmapFontLoading.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/BitmapFontPacker.h"
#include "engine/graphics/FreeTypeFontLoader.h"
#include "engine/graphics/LegacyFontLoader.h"

namespace kol::impl {

namespace {

bool FreeTypeFontExists(const std::string& fontName) {
    return ResourceLoader::GetInstance()->GetResourceRepository()->ResourceExists(
        ResourceLocator("xgfx/common/fonts/" + fontName));
}

}  // namespace

RefCounterPtr<BitmapFontLoader> CreateBitmapFontLoader(const std::string& fontName) {
    if (FreeTypeFontExists(fontName)) {
        return MakeRef<FreeTypeFontLoader>(fontName);
    }
    std::string path;
    if (!FindLegacyFontPath(path, fontName)) {
        ThrowException("Font does not exist: " + fontName + ".");
    }
    const RefCounterPtr<LegacyFontLoader> legacy = MakeRef<LegacyFontLoader>(path);
    // The packer copies what it needs while being built and keeps no reference to the legacy
    // loader, which is released on return.
    return MakeRef<BitmapFontPacker>(*legacy);
}

bool BitmapFontExists(const std::string& fontName) {
    std::string legacyPath;
    // The path is needed only to make the call.
    return FreeTypeFontExists(fontName) || FindLegacyFontPath(legacyPath, fontName);
}

}  // namespace kol::impl
