#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TImage.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/LayerSortKeys.h"

namespace Ombrion {

class FieldDrawer;
class MatchResourceScreen;

// The tile image of one real cell, a copy of the screen's image "Tile" +
// level. Once a hit sets it destroying, its frames run through and it fades
// within "TileDestroyTime" (of the screen's "Properties"), then it ends; a
// time of 0 or below ends it at once.
class CellDrawerTile : public CellDrawer, public TileSortKey {
public:
    // The layer its drawers live in.
    static constexpr int kFieldLayer = 2;

    // Throws the T-object-not-found error when the screen has no image of the level.
    CellDrawerTile(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                   int32_t level);

    CellPosition GetCellPosition() const override { return cell_; }
    bool Update(float dt) override;
    void Draw() override;
    int32_t GetTileLevel() const override { return level_; }

    void SetDestroying() { destroying_ = true; }
    bool IsDestroying() const { return destroying_; }
    kol::Sprite& GetImage() const { return image_->GetImageSprite(); }

private:
    CellPosition cell_;
    int32_t level_;
    kol::RefCounterPtr<kol::TImage> image_;
    float fadeSpeed_ = 0.0f;
    bool destroying_ = false;
};

// The tile drawer of the cell that is not crumbling: the one a new hit takes
// off. Crumbling levels of earlier hits may still lie before it in the layer.
// False, out untouched, when the cell has none.
bool FindStandingTile(const FieldDrawer& field, const CellPosition& cell,
                      kol::RefCounterPtr<CellDrawerTile>& out);

// Throws the T-object-not-found error, naming the image, unless the screen has
// the image "Tile" + level of every level from 0 to highest: a hit makes the
// drawer of the level below, so a missing one would end the game in play.
void RequireTileImages(const MatchResourceScreen& screen, int32_t highest);

}  // namespace Ombrion
