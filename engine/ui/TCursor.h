#pragma once

#include <map>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteAni.h"

namespace kol {

// The drawn mouse cursor: an animated sprite (the keys of a TSpriteAni) that
// follows the mouse with its hot spot "ClickPoint{ff}" (design pixels from
// the image's top-left corner), and particle bursts at the hot spot on every
// button press: the child of "ObjectClickParticleEffect" named like the
// object the press hit, else "ClickParticleEffect". The bursts go to the
// cursor layer when the cursor's screen is one.
class TCursor : public TObject, public MouseInputEventSink {
public:
    TCursor(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);
    TCursor(const TCursor&) = delete;
    TCursor& operator=(const TCursor&) = delete;
    ~TCursor() override;

    void Reload() override {}
    RefCounterPtr<TObject> Clone() override;
    // Puts the hot spot at the mouse, then animates the sprite.
    void Update(float seconds) override;
    void Draw() override { sprite_->Draw(); }
    Graphic* GetGraphic() override { return sprite_->GetGraphic(); }

    TSpriteAni& GetSprite() const { return *sprite_; }
    // Null without "ClickParticleEffect".
    TParticleEmitter* GetClickEffect() const { return clickEffect_.Get(); }
    // Null when no effect answers to the name.
    TParticleEmitter* FindObjectClickEffect(const std::string& objectName) const;

    void OnMouseDown(MouseInputEventSource* sender, const MouseButtonEvent& event) override;

private:
    void SetHotSpot(const SettingsNode& settings);
    void ReadClickEffects(SettingsNode& settings);
    TParticleEmitter* ChooseClickEffect(const std::string& objectName) const;
    void PlayClickEffect(const std::string& objectName);

    RefCounterPtr<TSpriteAni> sprite_;
    RefCounterPtr<TParticleEmitter> clickEffect_;
    std::map<std::string, RefCounterPtr<TParticleEmitter>> objectClickEffects_;
    EventSubscription mouseSubscription_;
};

}  // namespace kol
