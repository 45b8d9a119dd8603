#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Image.h"
#include "engine/ui/ImageSettings.h"
#include "engine/ui/SpriteAnimation.h"
#include "engine/ui/TSound.h"
#include "engine/ui/TSpriteBase.h"

namespace kol {

// A sprite of the image keys that animates itself: "FrameRate{ff}" frames per
// second (0: none), "LoopDelay" a pause drawn between its two bounds after
// each pass ("a" or "a,0" a fixed pause), "Loop" (true) whether the frames
// run again, "RotateSpeed" degrees and "AlphaSpeed" alpha per second. A
// "Sound" child plays while the frames run, only on the active screen.
class TSpriteAni : public TSprite {
public:
    TSpriteAni(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    ~TSpriteAni() override;
    TSpriteAni(const TSpriteAni&) = delete;
    TSpriteAni& operator=(const TSpriteAni&) = delete;

    void Reload() override;
    // A new object from the same screen, settings and parent link.
    RefCounterPtr<TObject> Clone() override;
    // The frame, angle and alpha of construction again; the sound stops at once.
    void Reset() override;
    void Update(float seconds) override;
    void Draw() override { sprite_->Draw(); }
    SpriteBase* GetSprite() const override { return sprite_.Get(); }

    Sprite& GetImageSprite() const { return *sprite_; }
    SpriteAnimation& GetAnimation() const { return *animation_; }
    // Null without a "Sound" child.
    TSound* GetSound() const { return sound_.Get(); }

private:
    void StartAnimators(const SettingsNode& settings);

    ImagePicture picture_;
    RefCounterPtr<Image> sourceImage_;
    RefCounterPtr<Sprite> sprite_;
    RefCounterPtr<TSound> sound_;
    RefCounterPtr<SpriteAnimation> animation_;
};

}  // namespace kol
