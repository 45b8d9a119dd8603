#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"

namespace kol {

// A question about a screen, asked of every entry by ScreenList::RemoveIf.
class ScreenPredicate {
public:
    virtual ~ScreenPredicate() = default;

    virtual bool Matches(Screen& screen) = 0;
};

// The ordered children of a composite screen, each under an id. Ids come
// from one counter of the process, starting at 1, and are never reused. The
// list relays its children's events to its own listeners (not their updates
// and notifications). Its owner outlives it.
class ScreenList : public RefCounter, public ScreenEventRelay {
public:
    explicit ScreenList(Screen& owner);
    // Clears the list.
    ~ScreenList() override;
    ScreenList(const ScreenList&) = delete;
    ScreenList& operator=(const ScreenList&) = delete;

    // Appends the child under the next id and gives it the owner's active state.
    int32_t Add(const RefCounterPtr<Screen>& child);
    // Drops the first entry of the id without deactivating its child; an
    // unknown id changes nothing.
    void Remove(int32_t id);
    // Deactivates every child, then drops every entry.
    void Clear();
    // Drops every entry whose child matches; the others keep their order.
    void RemoveIf(ScreenPredicate& predicate);

    // Updates each visible child in order, over the children the pass began
    // with: a child added or removed meanwhile does not disturb it, and one
    // removed stays alive until the pass ends.
    void Update();
    void PrepareRender();
    void Render();
    // Child i of n reloads with the range i/n to (i+1)/n of the progress.
    void Reload(ProgressInfo progress);
    // False when a visible child is opaque.
    bool IsTransparent() const;
    // Each child's Notify, then OnScreenNotified on the child's own source.
    void Notify(int value);
    void SetChildrenActive(bool active);

    size_t GetCount() const { return entries_.size(); }
    // Null for an unknown id.
    Screen* Find(int32_t id) const;
    std::vector<int32_t> GetIds() const;

private:
    struct Entry {
        int32_t id = 0;
        ScreenRefCounterPtr<Screen> screen;
        // The list's subscription to the child's events; goes before the child.
        EventSubscription subscription;
    };

    std::vector<RefCounterPtr<Screen>> CopyScreens() const;

    Screen& owner_;
    std::vector<Entry> entries_;
};

}  // namespace kol
