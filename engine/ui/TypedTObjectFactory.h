#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObjectFactory.h"

namespace kol::impl {

// The factory of a T-object type whose objects are made from the screen, the
// settings and the parent link; a container (a panel) also takes the
// progress, with which it loads its children, and an object that is never
// drawn (a sound) takes neither.
template <typename T>
class TypedTObjectFactory : public TObjectFactory {
public:
    explicit TypedTObjectFactory(std::string typeName) : typeName_(std::move(typeName)) {}

    const std::string& GetTypeName() const override { return typeName_; }
    RefCounterPtr<TObjectBase> Create(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                      [[maybe_unused]] TParentObjectLink* parent,
                                      [[maybe_unused]] ProgressInfo& progress) const override {
        if constexpr (std::is_constructible_v<T, Screen&, const RefCounterPtr<SettingsNode>&,
                                              TParentObjectLink*, ProgressInfo&>) {
            return MakeRef<T>(screen, settings, parent, progress);
        } else if constexpr (std::is_constructible_v<T, Screen&, const RefCounterPtr<SettingsNode>&>) {
            return MakeRef<T>(screen, settings);
        } else {
            return MakeRef<T>(screen, settings, parent);
        }
    }

private:
    std::string typeName_;
};

}  // namespace kol::impl
