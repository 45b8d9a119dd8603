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
// progress, with which it loads its children.
template <typename T>
class TypedTObjectFactory : public TObjectFactory {
public:
    explicit TypedTObjectFactory(std::string typeName) : typeName_(std::move(typeName)) {}

    const std::string& GetTypeName() const override { return typeName_; }
    RefCounterPtr<TObjectBase> Create(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                      TParentObjectLink* parent, ProgressInfo& progress) const override {
        if constexpr (std::is_constructible_v<T, Screen&, const RefCounterPtr<SettingsNode>&,
                                              TParentObjectLink*, ProgressInfo&>) {
            return MakeRef<T>(screen, settings, parent, progress);
        } else {
            return MakeRef<T>(screen, settings, parent);
        }
    }

private:
    std::string typeName_;
};

}  // namespace kol::impl
