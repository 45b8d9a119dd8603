#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/platform/Window.h"
#include "engine/screens/GameContext.h"

namespace kol {

// Shows the window's wait indication while it lives; the window's messages
// are pumped once as it starts, so that the window shows it at once.
class WaitIndication {
public:
    explicit WaitIndication(GameContext& context);
    ~WaitIndication();
    WaitIndication(const WaitIndication&) = delete;
    WaitIndication& operator=(const WaitIndication&) = delete;

private:
    RefCounterPtr<Window> window_;
};

}  // namespace kol
