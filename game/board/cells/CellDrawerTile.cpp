/*
 * Builds and animates the tile drawers of the board. Each tile copies the screen's tile image of
 * its level and follows its cell's centre every frame; once set destroying, it plays its frames
 * and fades before ending. FindStandingTile picks the tile a new hit acts on, and
 * RequireTileImages checks every level's image in advance.
 */
#include "game/board/cells/CellDrawerTile.h"

#include <string>

#include "engine/core/base/StringUtils.h"
#include "engine/ui/TObjectList.h"
#include "game/board/field/BoardImagePlacement.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

namespace {

// Searches the screen's objects, nested ones included, and throws rather than return an empty
// pointer, so callers always get an image.
kol::RefCounterPtr<kol::TImage> FindTileImage(const MatchResourceScreen& screen, int32_t level) {
    const std::string name = kol::AppendNumber("Tile", level);
    kol::RefCounterPtr<kol::TImage> image;
    if (!screen.GetObjects().FindObjectRecursive(name, image)) {
        kol::RaiseTObjectNotFound<kol::TImage>(name);
    }
    return image;
}

}  // namespace

CellDrawerTile::CellDrawerTile(const CellPosition& cell, const kol::RefCounterPtr<FieldDrawContext>& context,
                               int32_t level)
    : CellDrawer(context), cell_(cell), level_(level) {
    MatchResourceScreen& screen = context->GetScreen();
    // A copy of the template, so this tile's frames and alpha change without touching the screen's
    // image or the other tiles.
    image_ = kol::MakeRef<kol::TImage>(*FindTileImage(screen, level));
    // The point is left empty here; the first Update sets the real one.
    PlaceOnBoard(GetImage().GetPlacement(), {});
    const float destroyTime = screen.GetPropertiesNode()->GetFloat("TileDestroyTime", 1.0f);
    // Fade per second: for example, a destroy time of 0.5 gives 2, so alpha falls by dt * 2 each
    // frame.
    fadeSpeed_ = destroyTime > 0.0f ? 1.0f / destroyTime : 0.0f;
}

bool CellDrawerTile::Update(float dt) {
    kol::Sprite& image = GetImage();
    // Placed again every frame at the cell's centre (x + 0.5, y + 0.5), so the tile follows the
    // context's current cell-to-screen mapping.
    PlaceOnBoard(image.GetPlacement(), GetContext()->CellToScreen({cell_.x + 0.5f, cell_.y + 0.5f}));
    if (!destroying_) {
        return true;
    }
    // A destroy time of 0 or below ends the tile on its first destroying update, with no fade.
    if (fadeSpeed_ <= 0.0f) {
        return false;
    }
    bool finished = false;
    // The rate is frameCount * fadeSpeed_: for example, 8 frames at speed 2 give 16.
    kol::AdvanceSpriteFrame(image, &finished, static_cast<float>(image.GetFrameCount()) * fadeSpeed_, dt,
                            0.0f);
    image.SetAlpha(image.GetAlpha(0) - dt * fadeSpeed_, 0);
    // The drawer ends when the frames have run out, whatever alpha is left.
    return !finished;
}

void CellDrawerTile::Draw() {
    GetImage().Draw();
}

bool FindStandingTile(const FieldDrawer& field, const CellPosition& cell,
                      kol::RefCounterPtr<CellDrawerTile>& out) {
    for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(CellDrawerTile::kFieldLayer)) {
        auto* tile = dynamic_cast<CellDrawerTile*>(drawer.Get());
        // Tiles that are already destroying are skipped, so the first standing tile in layer order
        // is returned.
        if (tile != nullptr && tile->GetCellPosition() == cell && !tile->IsDestroying()) {
            out = kol::RefCounterPtr<CellDrawerTile>(tile);
            return true;
        }
    }
    return false;
}

void RequireTileImages(const MatchResourceScreen& screen, int32_t highest) {
    for (int32_t level = 0; level <= highest; ++level) {
        // The result is dropped; only the throw for a missing level matters. A negative highest
        // checks nothing.
        FindTileImage(screen, level);
    }
}

}  // namespace Ombrion
