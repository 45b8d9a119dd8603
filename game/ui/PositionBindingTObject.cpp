#include "game/ui/PositionBindingTObject.h"

#include "engine/core/base/Exception.h"
#include "engine/graphics/Graphic.h"
#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

PositionBindingTObject::PositionBindingTObject(const kol::RefCounterPtr<kol::TObject>& object)
    : object_(object) {
    if (!object_) {
        kol::ThrowInvalidArgument("PositionBindingTObject::PositionBindingTObject");
    }
    screen_ = kol::RefCounterPtr<kol::Screen>(&object_->GetScreen());
}

kol::FloatPoint PositionBindingTObject::GetPosition() const {
    const kol::Graphic* graphic = object_->GetGraphic();
    // An object without a graphic has empty bounds at the world's origin.
    const kol::FloatRect bounds = graphic != nullptr ? graphic->GetBounds(true) : kol::FloatRect{};
    const kol::FloatPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    return MapScreenPointToWindow(*screen_, centre);
}

}  // namespace Ombrion
