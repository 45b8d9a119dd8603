#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/PackedSprite.h"
#include "engine/ui/TSpriteBase.h"
#include "engine/ui/TTiledImage.h"

namespace kol {

// A picture taken from the packed-image atlases: the source, in its variant
// for the current graphics set, is looked up in the packed-image index, and
// its pieces are drawn from the atlas pages. A picture the index does not list
// is shown as a tiled image of the same settings instead. Keys besides the
// common image keys: "WithOpaqueMask" and "KeepSourceImage".
class TPackedImage : public TSpriteBase {
public:
    // An empty source is read from "Source{ff}".
    TPackedImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                 const std::string& source = std::string());
    ~TPackedImage() override;

    // The fallback's language reload; a packed picture stays.
    void Reload() override;
    // A new object that reads its source from the settings again.
    RefCounterPtr<TObject> Clone() override;
    void Update(float /*seconds*/) override {}
    void Draw() override { GetSprite()->Draw(); }
    SpriteBase* GetSprite() const override;

    // Null when the picture is shown by the fallback.
    PackedSprite* GetPackedSprite() const { return packed_.Get(); }
    // Null when the index lists the picture.
    TTiledImage* GetFallback() const { return fallback_.Get(); }

private:
    RefCounterPtr<PackedSprite> packed_;
    RefCounterPtr<TTiledImage> fallback_;
};

// True when the packed-image index lists the source in its variant for the
// current graphics set; the atlas and the rectangles, when asked for, are set
// to the index's entry.
bool FindPackedImage(const std::string& source, std::string* atlasPath = nullptr,
                     std::string* rects = nullptr);

}  // namespace kol
