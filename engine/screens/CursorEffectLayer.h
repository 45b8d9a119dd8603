#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/screens/FadingEffect.h"

namespace kol {

// The screen that draws the mouse cursor above every other screen: the
// cursor hands it the effects of its clicks, which it updates and draws
// until they are over.
class CursorEffectLayer {
public:
    virtual void AddCursorEffect(const RefCounterPtr<FadingEffect>& effect) = 0;

protected:
    ~CursorEffectLayer() = default;
};

}  // namespace kol
