#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/ScreenTransitionDescription.h"

namespace kol {

// The screen's transition of the description's kind: a colour fade, a fade,
// a move, the game's own kind from the factory registered under the
// description's type name, or an instant one (no kind, "None", an unknown
// kind, a factory that is missing, makes nothing or throws an Exception).
// previous is the newest transition before it, or null; the game's own kinds
// may look at it.
RefCounterPtr<ScreenTransition> CreateScreenTransition(const RefCounterPtr<Screen>& screen,
                                                       const ScreenTransitionDescription& description,
                                                       bool opening,
                                                       const RefCounterPtr<ScreenTransition>& previous);

}  // namespace kol
