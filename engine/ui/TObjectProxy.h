#pragma once

#include "engine/ui/TObject.h"

namespace kol {

// Stands in a T-object list for an object marked "LoadOnDemand" until
// TObjectList::FindAndLoadObjects makes the object. Neither updated nor drawn.
class TObjectProxy : public TObjectBase {
public:
    TObjectProxy(Screen& screen, const RefCounterPtr<SettingsNode>& settings, TParentObjectLink* parent)
        : TObjectBase(screen, settings), parent_(parent) {}

    // The parent link the object will get.
    TParentObjectLink* GetParentLink() const { return parent_; }

private:
    TParentObjectLink* parent_;
};

}  // namespace kol
