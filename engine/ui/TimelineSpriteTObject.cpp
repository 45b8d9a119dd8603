/*
 * Builds a sprite over a T-object, choosing a capable graphic for its graphic and taking the
 * object's screen as the picking context.
 */
#include "engine/ui/TimelineSpriteTObject.h"

#include "engine/graphics/DummyCapableGraphic.h"
#include "engine/graphics/PseudoCapableGraphic.h"

namespace kol {

namespace {

// A missing graphic gets a dummy, a capable one is used as it is, and any other is wrapped in a
// pseudo-capable graphic.
RefCounterPtr<CapableGraphic> GetCapableGraphic(TObject& object) {
    Graphic* graphic = object.GetGraphic();
    if (graphic == nullptr) {
        return MakeRef<DummyCapableGraphic>();
    }
    if (auto* capable = dynamic_cast<CapableGraphic*>(graphic)) {
        return RefCounterPtr<CapableGraphic>(capable);
    }
    return MakeRef<PseudoCapableGraphic>(RefCounterPtr<Graphic>(graphic));
}

}  // namespace

TimelineSpriteTObject::TimelineSpriteTObject(const RefCounterPtr<TObject>& object)
    : TimelineSpriteCapableGraphic(GetCapableGraphic(*object), &object->GetScreen()), object_(object) {}

}  // namespace kol
