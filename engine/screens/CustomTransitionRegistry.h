#pragma once

#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/CustomTransitionFactory.h"

namespace kol {

// The transition factories that the game adds to the built-in kinds, found by
// the "Type" name a transition description gives.
class CustomTransitionRegistry : public FrameworkSingleton {
public:
    static CustomTransitionRegistry* GetInstance() {
        return GetFrameworkSingleton<CustomTransitionRegistry>();
    }

    // Appends the factory; a later one of an existing name stays behind the earlier.
    void Register(const RefCounterPtr<CustomTransitionFactory>& factory);
    // Takes out the first factory of exactly that name, if there is one.
    void Unregister(const std::string& name);
    // The first factory whose name equals the name exactly, letter case
    // included; null when there is none.
    RefCounterPtr<CustomTransitionFactory> Find(const std::string& name) const;

private:
    std::vector<RefCounterPtr<CustomTransitionFactory>>::const_iterator FindFirst(
        const std::string& name) const;

    std::vector<RefCounterPtr<CustomTransitionFactory>> factories_;
};

}  // namespace kol
