#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TimelineObject.h"

namespace kol {

// A timeline sprite that moves a T-object through its graphic, on the
// object's screen. A graphic without capabilities is moved but neither
// turned, scaled nor faded; an object without a graphic moves nothing.
class TimelineSpriteTObject : public TimelineSpriteCapableGraphic {
public:
    explicit TimelineSpriteTObject(const RefCounterPtr<TObject>& object);

    TObject& GetTObject() const { return *object_; }

private:
    RefCounterPtr<TObject> object_;
};

}  // namespace kol
