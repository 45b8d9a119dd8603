/*
 * Keeps the styler factories in registration order and finds them by a linear scan on the exact
 * name. Register refuses a name that is already present, so each name has at most one factory.
 */
#include "engine/screens/ScreenStyler.h"

#include <algorithm>
#include <vector>

namespace kol {

void ScreenStylerRegistry::Register(const RefCounterPtr<ScreenStylerFactory>& factory) {
    if (factory && !Find(factory->GetName())) {
        factories_.push_back(factory);
    }
}

void ScreenStylerRegistry::Unregister(const std::string& name) {
    std::erase_if(factories_, [&name](const RefCounterPtr<ScreenStylerFactory>& factory) {
        return factory->GetName() == name;
    });
}

RefCounterPtr<ScreenStylerFactory> ScreenStylerRegistry::Find(const std::string& name) const {
    const auto found = std::ranges::find_if(
        factories_,
        [&name](const RefCounterPtr<ScreenStylerFactory>& factory) { return factory->GetName() == name; });
    // A new counted reference to the stored factory, or null.
    return found == factories_.end() ? nullptr : *found;
}

}  // namespace kol
