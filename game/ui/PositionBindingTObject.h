#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/WeakRefPtr.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TObject.h"
#include "game/ui/PositionBinding.h"

namespace Ombrion {

// The centre of a T-object's graphic, with its anchor and translations, read
// on every request so that the point follows the object as it moves or
// scales. The binding keeps neither the object nor its screen: its users
// (trails, tutorial popups) belong to that screen or to the screen manager,
// and a kept screen would keep them and itself alive for good. Once the
// object or its screen has gone, it answers the last point it read.
class PositionBindingTObject : public PositionBinding {
public:
    // Throws for a null object.
    explicit PositionBindingTObject(const kol::RefCounterPtr<kol::TObject>& object);

    kol::FloatPoint GetPosition() const override;

private:
    kol::WeakRefPtr<kol::Screen> screen_;
    kol::WeakRefPtr<kol::TObject> object_;
    mutable kol::FloatPoint lastPosition_;
};

}  // namespace Ombrion
