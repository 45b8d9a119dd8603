#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObject.h"
#include "game/ui/PositionBinding.h"

namespace Ombrion {

// The centre of a T-object's graphic, with its anchor and translations, read
// on every request so that the point follows the object as it moves or
// scales.
class PositionBindingTObject : public PositionBinding {
public:
    // Throws for a null object.
    explicit PositionBindingTObject(const kol::RefCounterPtr<kol::TObject>& object);

    kol::FloatPoint GetPosition() const override;

private:
    kol::RefCounterPtr<kol::TObject> object_;
};

}  // namespace Ombrion
