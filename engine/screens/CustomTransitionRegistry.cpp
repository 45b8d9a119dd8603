#include "engine/screens/CustomTransitionRegistry.h"

#include <algorithm>

namespace kol {

void CustomTransitionRegistry::Register(const RefCounterPtr<CustomTransitionFactory>& factory) {
    if (factory) {
        factories_.push_back(factory);
    }
}

void CustomTransitionRegistry::Unregister(const std::string& name) {
    const auto found = FindFirst(name);
    if (found != factories_.end()) {
        factories_.erase(found);
    }
}

RefCounterPtr<CustomTransitionFactory> CustomTransitionRegistry::Find(const std::string& name) const {
    const auto found = FindFirst(name);
    return found == factories_.end() ? nullptr : *found;
}

std::vector<RefCounterPtr<CustomTransitionFactory>>::const_iterator CustomTransitionRegistry::FindFirst(
    const std::string& name) const {
    return std::ranges::find_if(factories_, [&name](const RefCounterPtr<CustomTransitionFactory>& factory) {
        return factory->GetName() == name;
    });
}

}  // namespace kol
