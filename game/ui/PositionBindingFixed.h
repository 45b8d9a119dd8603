#pragma once

#include "engine/core/base/Geometry.h"
#include "game/ui/PositionBinding.h"

namespace kol {
class Screen;
}

namespace Ombrion {

// A fixed point in a screen's world coordinates. The screen is not held: it
// owns whatever keeps the binding (its trails) and must outlive it.
class PositionBindingFixed : public PositionBinding {
public:
    PositionBindingFixed(const kol::FloatPoint& point, const kol::Screen& screen);

    kol::FloatPoint GetPosition() const override;

private:
    const kol::Screen* screen_;
    kol::FloatPoint point_;
};

}  // namespace Ombrion
