/*
 * Constructs the sprite object through TObject alone and takes its bounds from the sprite graphic.
 */
#include "engine/ui/TSpriteBase.h"

namespace kol {

TSpriteBase::TSpriteBase(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                         TParentObjectLink* parent)
    : TObject(screen, settings, parent) {}

FloatRect TSpriteBase::GetBounds() const {
    // The true argument asks the sprite for its placed bounds; the object adds no extent of its
    // own.
    return GetSprite()->GetBounds(true);
}

}  // namespace kol
