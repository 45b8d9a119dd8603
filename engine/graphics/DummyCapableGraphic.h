#pragma once

#include "engine/graphics/NeutralCapableGraphic.h"

namespace kol {

// A capable graphic of its own placement with empty bounds, neutral
// capabilities (alpha 0) and nothing to draw; panels build on it.
class DummyCapableGraphic : public impl::NeutralCapableGraphic {
public:
    FloatRect GetBounds(bool /*withTranslations*/) const override { return {}; }
    float GetAlpha(int /*index*/) const override { return 0.0f; }
};

}  // namespace kol
