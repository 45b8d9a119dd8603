#pragma once

#include <utility>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/ui/TControlListEventRelay.h"
#include "engine/ui/TObjectListEventSink.h"

namespace kol {

// Gathers the control events of one T-object list (through panels, those of
// the controls nested in them) and passes them on to its own listeners, the
// screen. Objects that join or leave the list through its editing operations
// are connected or disconnected at once. Owned by the list.
class TControlList : public TControlListEventRelay, public TObjectListEventSink {
public:
    explicit TControlList(TObjectList& list);
    ~TControlList() override;
    TControlList(const TControlList&) = delete;
    TControlList& operator=(const TControlList&) = delete;

    void OnObjectAdded(TObjectList& list, const TObjectVector& objects) override;
    void OnObjectRemoved(TObjectList& list, const TObjectVector& objects) override;

private:
    void Connect(const TObjectVector& objects);
    void Disconnect(const TObjectVector& objects);

    std::vector<std::pair<const TObjectBase*, EventSubscription>> connections_;
    EventSubscription listSubscription_;
};

}  // namespace kol
