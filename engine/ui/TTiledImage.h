#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/TiledSprite.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParentObjectLink.h"

namespace kol {

// A picture of any size, also one larger than the device's textures may be,
// cut into tiles. Keys besides the common image keys: "UseCompression",
// "LeaveBlankAreas", "WithOpaqueMask", "KeepSourceImage", "MaxTileSize" (0:
// the largest texture side) and "MinTileSize" (256), the tile sides to start
// from and not to exceed. A picture whose source names the language follows
// language changes.
class TTiledImage : public TObject, public TParentObjectLink {
public:
    // A source that is not empty is kept and used in place of "Source{ff}".
    TTiledImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
                const std::string& source = std::string());
    ~TTiledImage() override;

    void Reload() override;
    RefCounterPtr<TObject> Clone() override;
    void Update(float /*seconds*/) override {}
    void Draw() override { tiles_->Draw(); }
    Graphic* GetGraphic() override { return tiles_.Get(); }

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return false; }
    FloatRect GetBounds() const override { return tiles_->GetBounds(true); }

    TiledSprite& GetTiledSprite() const { return *tiles_; }

private:
    std::string source_;
    RefCounterPtr<TiledSprite> tiles_;
};

}  // namespace kol
