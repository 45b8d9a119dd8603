/*
 * Keeps loaded fonts in a list keyed by lower-cased name and language, with a count of users per
 * entry. AcquireFont reuses a matching entry or loads a new font through the loader factory.
 * ReleaseFont only lowers counts; entries at 0 are deleted by ReleaseUnused, which AcquireFont
 * also runs before each new load.
 */
#include "engine/graphics/BitmapFontImplManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"

namespace kol::impl {

BitmapFontImplManager::BitmapFontImplManager(const RefCounterPtr<Renderer>& renderer,
                                             LoaderFactory loaderFactory)
    : renderer_(renderer), loaderFactory_(std::move(loaderFactory)) {}

BitmapFontImplManager::~BitmapFontImplManager() = default;

BitmapFontImpl& BitmapFontImplManager::AcquireFont(const std::string& fontName) {
    std::string lowerCaseName = ToLowerUtf8(fontName);
    // The same name in another language is a separate entry, so a language change loads the font
    // again.
    std::string languageId = ResourceLoader::GetInstance()->GetLanguageId();
    for (Entry& entry : entries_) {
        if (entry.lowerCaseName == lowerCaseName && entry.languageId == languageId) {
            ++entry.useCount;
            return *entry.font;
        }
    }
    // Any font whose count has reached 0 is deleted here, so references to it must no longer be
    // used once a new font is acquired.
    ReleaseUnused();
    const RefCounterPtr<BitmapFontLoader> loader = loaderFactory_(fontName);
    // If the factory or the font constructor throws, no entry is added, though unused fonts have
    // already been deleted.
    auto font = std::make_unique<BitmapFontImpl>(renderer_, fontName, *loader);
    // Each font sits in its own allocation, so its address stays fixed while the vector grows;
    // returned references and the lookups by address depend on that.
    entries_.push_back({std::move(lowerCaseName), std::move(languageId), 1, std::move(font)});
    return *entries_.back().font;
}

void BitmapFontImplManager::ReleaseFont(const BitmapFontImpl& font) {
    // The count never goes below 0, and a font this manager does not hold is ignored.
    if (Entry* entry = FindEntry(font); entry != nullptr && entry->useCount > 0) {
        --entry->useCount;
    }
}

void BitmapFontImplManager::ReleaseUnused() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.useCount == 0; });
}

int BitmapFontImplManager::GetUseCount(const BitmapFontImpl& font) const {
    for (const Entry& entry : entries_) {
        if (entry.font.get() == &font) {
            return entry.useCount;
        }
    }
    return -1;
}

BitmapFontImplManager::Entry* BitmapFontImplManager::FindEntry(const BitmapFontImpl& font) {
    for (Entry& entry : entries_) {
        if (entry.font.get() == &font) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace kol::impl
