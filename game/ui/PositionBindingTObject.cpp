/*
 * Tracks the centre of a T-object's graphic in window pixels through weak references to the object
 * and its screen. Each answer is stored, so once either has gone the last point read is returned.
 */
#include "game/ui/PositionBindingTObject.h"

#include "engine/core/base/Exception.h"
#include "engine/graphics/Graphic.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

PositionBindingTObject::PositionBindingTObject(const kol::RefCounterPtr<kol::TObject>& object) {
    if (!object) {
        kol::ThrowInvalidArgument("PositionBindingTObject::PositionBindingTObject");
    }
    // The weak reference is taken through a short-lived strong one to the object's screen.
    screen_ = kol::WeakRefPtr<kol::Screen>(kol::RefCounterPtr<kol::Screen>(&object->GetScreen()));
    object_ = kol::WeakRefPtr<kol::TObject>(object);
    // Read once now, so the stored point is real even if the object goes before the first request.
    GetPosition();
}

kol::FloatPoint PositionBindingTObject::GetPosition() const {
    const kol::RefCounterPtr<kol::Screen> screen = screen_.Lock();
    const kol::RefCounterPtr<kol::TObject> object = object_.Lock();
    if (!screen || !object) {
        return lastPosition_;
    }
    const kol::Graphic* graphic = object->GetGraphic();
    // An object without a graphic has empty bounds at the world's origin.
    const kol::FloatRect bounds = graphic != nullptr ? graphic->GetBounds(true) : kol::FloatRect{};
    // The midpoint of the bounds: left 10, right 30, top 20 and bottom 60 give 20,40.
    const kol::FloatPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    lastPosition_ = MapScreenPointToWindow(*screen, centre);
    return lastPosition_;
}

}  // namespace Ombrion
