/*
 * Builds a TImage's sprite from its settings and picture. The object becomes the anchor provider
 * of that sprite's placement, so TObject::Censor resolves its anchors.
 */
#include "engine/ui/TImage.h"

namespace kol {

TImage::TImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
               const std::string& source, const std::string& spriteName)
    : TSprite(screen, settings, parent), picture_{source, spriteName} {
    sprite_ = CreateImageSprite(screen, *settings, picture_, sourceImage_);
    sprite_->GetPlacement().anchorProvider = this;
}

TImage::TImage(const TImage& other)
    : TSprite(other),
      picture_(other.picture_),
      sourceImage_(other.sourceImage_),
      sprite_(MakeRef<Sprite>(*other.sprite_)) {
    sprite_->GetPlacement().anchorProvider = this;
}

TImage::~TImage() {
    // The provider is cleared only while it still points here, so a sprite kept alive elsewhere
    // does not point at a destroyed object.
    if (sprite_->GetPlacement().anchorProvider == this) {
        sprite_->GetPlacement().anchorProvider = nullptr;
    }
}

void TImage::Reload() {
    // Rebuilds into the same sprite, so holders of that sprite keep a valid one.
    ReloadImageSprite(GetScreen(), *GetSettings(), picture_, *sprite_);
}

RefCounterPtr<TObject> TImage::Clone() {
    return MakeRef<TImage>(GetScreen(), GetSettings(), GetParentLink(), picture_.source, picture_.spriteName);
}

}  // namespace kol
