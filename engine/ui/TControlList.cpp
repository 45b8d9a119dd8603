/*
 * Connects to every object already in the list, then follows the list's add and remove events. It
 * keeps one subscription per connected object, keyed by the object's address.
 */
#include "engine/ui/TControlList.h"

#include <algorithm>

#include "engine/ui/TControlEventPublisher.h"
#include "engine/ui/TObjectList.h"

namespace kol {

TControlList::TControlList(TObjectList& list) : listSubscription_(list.GetEvents(), this) {
    Connect(list.GetObjects());
}

TControlList::~TControlList() {
    // The list subscription goes first, so that no add or remove can arrive while the connections
    // are being dropped.
    listSubscription_.Reset();
    connections_.clear();
}

void TControlList::OnObjectAdded(TObjectList& /*list*/, const TObjectVector& objects) {
    Connect(objects);
}

void TControlList::OnObjectRemoved(TObjectList& /*list*/, const TObjectVector& objects) {
    Disconnect(objects);
}

void TControlList::Connect(const TObjectVector& objects) {
    for (const RefCounterPtr<TObjectBase>& object : objects) {
        auto* publisher = dynamic_cast<TControlEventPublisher*>(object.Get());
        if (publisher != nullptr) {
            connections_.emplace_back(object.Get(), publisher->SubscribeControlEvents(*this));
        }
    }
}

void TControlList::Disconnect(const TObjectVector& objects) {
    for (const RefCounterPtr<TObjectBase>& object : objects) {
        // Every entry for the object is removed, so an object connected twice is fully
        // disconnected.
        std::erase_if(connections_, [&](const auto& connection) { return connection.first == object.Get(); });
    }
}

}  // namespace kol
