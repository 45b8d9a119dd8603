#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/SpriteBase.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TParentObjectLink.h"

namespace kol {

// A T-object that shows one texture-drawing graphic, its sprite. Objects
// placed inside it anchor to the sprite's bounds; it takes no input itself.
class TSpriteBase : public TObject, public TParentObjectLink {
public:
    TSpriteBase(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent);

    // The sprite graphic; every sprite object has one from construction on.
    virtual SpriteBase* GetSprite() const = 0;
    Graphic* GetGraphic() override { return GetSprite(); }

    bool IsEnabled() const override { return TObject::IsEnabled(); }
    bool IsInputEnabled() const override { return false; }
    // The sprite's bounds with its anchor and translations.
    FloatRect GetBounds() const override;

protected:
    // Spelled out: the counter, a virtual base, is not copied.
    TSpriteBase(const TSpriteBase& other) : TObject(other), TParentObjectLink(other) {}
};

// The base of the sprite objects built from the image keys: the image and the
// animated sprite.
class TSprite : public TSpriteBase {
public:
    using TSpriteBase::TSpriteBase;

protected:
    TSprite(const TSprite& other) : TSpriteBase(other) {}
};

}  // namespace kol
