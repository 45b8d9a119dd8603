#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontImpl.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/BitmapFontLoading.h"
#include "engine/render/Renderer.h"

namespace kol::impl {

// The fonts loaded for one renderer, by lower-case name and the language that
// was current when each was loaded, with the number of font handles using each.
class BitmapFontImplManager : public RefCounter {
public:
    // Makes the loader for a font name; CreateBitmapFontLoader unless a test
    // hands fonts in from memory.
    using LoaderFactory = std::function<RefCounterPtr<BitmapFontLoader>(const std::string& fontName)>;

    // A null renderer gives fonts that measure but draw nothing
    // (BitmapFontImpl).
    explicit BitmapFontImplManager(const RefCounterPtr<Renderer>& renderer,
                                   LoaderFactory loaderFactory = CreateBitmapFontLoader);
    ~BitmapFontImplManager() override;

    // The font of the name (any letter case) in the resource loader's current
    // language, loaded when needed (after deleting the unused fonts), with its
    // use count increased. Loader failures propagate and add nothing.
    BitmapFontImpl& AcquireFont(const std::string& fontName);
    // Decreases the use count of the font; it stays loaded until ReleaseUnused.
    void ReleaseFont(const BitmapFontImpl& font);
    // Deletes every font whose use count is 0.
    void ReleaseUnused();

    // The use count of a loaded font, -1 for one this manager does not hold.
    int GetUseCount(const BitmapFontImpl& font) const;
    size_t GetFontCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string lowerCaseName;
        std::string languageId;
        int useCount = 0;
        std::unique_ptr<BitmapFontImpl> font;
    };

    Entry* FindEntry(const BitmapFontImpl& font);

    RefCounterPtr<Renderer> renderer_;
    LoaderFactory loaderFactory_;
    std::vector<Entry> entries_;
};

}  // namespace kol::impl
