#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Image.h"
#include "engine/ui/ImageSettings.h"
#include "engine/ui/TSpriteBase.h"

namespace kol {

// A picture from the game data: a sprite of an image resource, perhaps of one
// entry of its sprite atlas, perhaps cut into frames (see CreateImageSprite
// for the keys). A picture whose source names the language follows language
// changes.
class TImage : public TSprite {
public:
    // Empty texts are read from the settings ("Source{ff}", "Sprite{ff}");
    // game code may give a source of its own.
    TImage(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent,
           const std::string& source = std::string(), const std::string& spriteName = std::string());
    // A sprite of its own copied from the other's, the same picture; the copy
    // does not follow language changes.
    TImage(const TImage& other);
    ~TImage() override;

    void Reload() override;
    // The same screen, settings and parent link with the picture this object
    // resolved.
    RefCounterPtr<TObject> Clone() override;
    void Update(float /*seconds*/) override {}
    void Draw() override { sprite_->Draw(); }
    SpriteBase* GetSprite() const override { return sprite_.Get(); }

    Sprite& GetImageSprite() const { return *sprite_; }
    // What construction used.
    const ImagePicture& GetPicture() const { return picture_; }
    // Held only with "KeepSourceImage", when the texture was made here.
    const RefCounterPtr<Image>& GetSourceImage() const { return sourceImage_; }

private:
    ImagePicture picture_;
    RefCounterPtr<Image> sourceImage_;
    RefCounterPtr<Sprite> sprite_;
};

}  // namespace kol
