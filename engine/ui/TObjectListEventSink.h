#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TObject.h"

namespace kol {

class TObjectList;

using TObjectVector = std::vector<RefCounterPtr<TObjectBase>>;

// Told when objects join or leave a T-object list through its editing
// operations; the loader's objects arrive without a notification.
class TObjectListEventSink {
public:
    virtual ~TObjectListEventSink() = default;

    virtual void OnObjectAdded(TObjectList& /*list*/, const TObjectVector& /*objects*/) {}
    virtual void OnObjectRemoved(TObjectList& /*list*/, const TObjectVector& /*objects*/) {}
};

}  // namespace kol
