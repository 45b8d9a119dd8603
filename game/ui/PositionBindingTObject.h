#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TObject.h"
#include "game/ui/PositionBinding.h"

namespace Ombrion {

// The centre of a T-object's graphic, with its anchor and translations, read
// on every request so that the point follows the object as it moves or
// scales. The binding keeps the object and the object's screen: its users
// (trails, tutorial popups) may hold it after the screen let go of the object
// or went itself, and the object's bounds and the mapping read that screen.
class PositionBindingTObject : public PositionBinding {
public:
    // Throws for a null object.
    explicit PositionBindingTObject(const kol::RefCounterPtr<kol::TObject>& object);

    kol::FloatPoint GetPosition() const override;

private:
    // Declared first, so that it goes after the object.
    kol::RefCounterPtr<kol::Screen> screen_;
    kol::RefCounterPtr<kol::TObject> object_;
};

}  // namespace Ombrion
