#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/ui/TControlEventSinks.h"

namespace kol {

// A T-object whose control events a control list passes on to its screen: a
// control with events of its own, which hands the sink the interface of its
// kind (a button its TButtonEventSink part), or a container (a panel) that
// passes on its children's events.
class TControlEventPublisher {
public:
    // The sink hears the object's events while the subscription lives.
    virtual EventSubscription SubscribeControlEvents(TControlListEventSink& sink) = 0;

protected:
    ~TControlEventPublisher() = default;
};

}  // namespace kol
