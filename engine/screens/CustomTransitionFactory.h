#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransition.h"

namespace kol {

// Makes the transitions of one kind of the game's own, registered under the
// name that a transition description gives as its "Type".
class CustomTransitionFactory : public RefCounter {
public:
    // The "Type" it answers, compared letter case included.
    virtual std::string GetName() const = 0;
    // Makes the screen's transition into out, or leaves out empty; the screen
    // then gets an instant one, as it does when this throws an Exception.
    // previous is the transition of the newest node before it, or null;
    // settings is the description's own element, for keys of the kind's own.
    virtual void CreateTransition(const RefCounterPtr<Screen>& screen, bool opening,
                                  const RefCounterPtr<ScreenTransition>& previous, float duration,
                                  const RefCounterPtr<SettingsNode>& settings,
                                  RefCounterPtr<ScreenTransition>& out) = 0;
};

}  // namespace kol
