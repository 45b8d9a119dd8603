/*
 * Loads a legacy bitmap font. The constructor parses the description text first, so a missing or
 * broken description throws before any image is loaded. It then loads the glyph strip, which
 * becomes the only page image. FindLegacyFontPath picks the font's folder by probing for
 * description files, and prefers the language's substitution folder.
 */
#include "engine/graphics/LegacyFontLoader.h"

#include <cstdint>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/LegacyFontDescription.h"
#include "engine/render/ImageLoader.h"

namespace kol::impl {

namespace {

constexpr const char* kDescriptionExtension = ".txt";

bool DescriptionExists(const std::string& path) {
    return ResourceLoader::GetInstance()->GetResourceRepository()->ResourceExists(
        ResourceLocator(path + kDescriptionExtension));
}

}  // namespace

LegacyFontLoader::LegacyFontLoader(std::string path) : path_(std::move(path)) {
    ReadDescription();
    LoadGlyphImage();
    // pageImages_ and glyphImage_ hold the same image.
    pageImages_.push_back(glyphImage_);
}

float LegacyFontLoader::GetLineHeight() const {
    // This needs glyphImage_, which the constructor always sets, even if only to the placeholder
    // image.
    return static_cast<float>(glyphImage_->GetHeight());
}

void LegacyFontLoader::ReadDescription() {
    const std::string name = path_ + kDescriptionExtension;
    RefCounterPtr<InputStream> stream;
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(ResourceLocator(name),
                                                                                 stream)) {
        ThrowException("Bitmap font txt file does not exist: " + name + ".");
    }
    std::string text;
    // The whole resource is read into memory at its reported size before parsing.
    ReadStreamToString(text, *stream, stream->GetSize());
    // A leading mark would stick to the first word and could hide a leading "Define" from the
    // parser.
    StripUtf8ByteOrderMark(text);
    glyphs_ = ParseLegacyFontDescription(text, path_);
}

void LegacyFontLoader::LoadGlyphImage() {
    std::string name;
    std::string folder;
    // For example, "gfx/fonts/Arial" gives folder "gfx/fonts" and name "Arial", so the strip is
    // first sought at "gfx/fonts/Arial_".
    SplitPathAtLastSeparator(path_, &name, &folder);
    ResourceRepository& repository = *ResourceLoader::GetInstance()->GetResourceRepository();
    bool placeholder = false;
    // The flag reports that the first name was absent and the placeholder image was loaded. Only
    // then is the second name tried; if it is absent too, glyphImage_ ends up as the placeholder.
    LoadImageResource(repository, glyphImage_, ResourceLocator(folder + "/" + name + "_"), &placeholder);
    if (placeholder) {
        LoadImageResource(repository, glyphImage_, ResourceLocator(folder + "/_" + name));
    }
}

bool FindLegacyFontPath(std::string& path, const std::string& fontName) {
    const std::string language = ResourceLoader::GetInstance()->GetLanguageId();
    // An empty key would read the node's own text.
    const std::string substitution =
        language.empty() ? std::string() : GetSettings("framework/FontSubstitution")->GetString(language);
    // A substitution folder counts only if the font's description exists there; otherwise the
    // plain folder is tried. A false result leaves path unchanged.
    if (!substitution.empty()) {
        const std::string substituted = "gfx/fonts/" + substitution + "/" + fontName;
        if (DescriptionExists(substituted)) {
            path = substituted;
            return true;
        }
    }
    const std::string plain = "gfx/fonts/" + fontName;
    if (DescriptionExists(plain)) {
        path = plain;
        return true;
    }
    return false;
}

}  // namespace kol::impl
