#pragma once

#include "engine/core/base/RefCounter.h"

namespace kol {

// A short-lived thing a screen shows until it has faded or finished (a
// flying text, a particle burst), so that it can be fired and forgotten:
// its owner updates and draws it while it is alive and then lets it go.
class FadingEffect : public RefCounter {
public:
    virtual bool IsAlive() const = 0;
    virtual void Update(float seconds) = 0;
    virtual void Draw() = 0;
};

}  // namespace kol
