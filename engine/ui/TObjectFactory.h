#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObject.h"

namespace kol {

// Makes the T-objects of one type, the type whose element name groups them in
// the XML. Stateless.
class TObjectFactory {
public:
    virtual ~TObjectFactory() = default;

    virtual const std::string& GetTypeName() const = 0;
    // The object for the screen from its settings with the parent link (none
    // for an object placed on the screen itself). Only containers use the
    // progress: a panel loads its children with it.
    virtual RefCounterPtr<TObjectBase> Create(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                              TParentObjectLink* parent, ProgressInfo& progress) const = 0;
};

}  // namespace kol
