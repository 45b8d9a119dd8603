/*
 * Keeps a composite screen's children as entries, each holding an id, a pointer that follows
 * replacements and the list's subscription to the child's events. Add subscribes the list and
 * gives the child the owner's activity. Remove and RemoveIf only drop entries, while Clear
 * deactivates the children first. The passes that call into children walk a snapshot from
 * CopyScreens, so a child's call may add or remove entries without disturbing the walk.
 */
#include "engine/screens/ScreenList.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kol {
namespace {

// Main thread only, as every screen.
int32_t TakeNextScreenListId() {
    // One counter shared by every list in the process; the pre-increment makes 1 the first id.
    static int32_t lastId = 0;
    return ++lastId;
}

}  // namespace

ScreenList::ScreenList(Screen& owner) : owner_(owner) {}

ScreenList::~ScreenList() {
    Clear();
}

int32_t ScreenList::Add(const RefCounterPtr<Screen>& child) {
    const int32_t id = TakeNextScreenListId();
    // The list subscribes before SetActive runs, so it already hears, and relays, whatever the
    // child's activation fires.
    entries_.push_back(Entry{id, child, EventSubscription(child->GetEventSource(), this)});
    child->SetActive(owner_.IsActive());
    return id;
}

void ScreenList::Remove(int32_t id) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.id == id; });
    if (found != entries_.end()) {
        entries_.erase(found);
    }
}

// The entries leave the list first, so that a listener of a deactivation
// meets a list that no longer holds them.
void ScreenList::Clear() {
    std::vector<Entry> entries = std::exchange(entries_, {});
    for (Entry& entry : entries) {
        // A reference of its own keeps the child alive through SetActive, even if a listener
        // replaces it and so moves the entry's pointer away.
        const RefCounterPtr<Screen> child = entry.screen.Hold();
        child->SetActive(false);
        // Unsubscribing only after the deactivation lets the list still relay it.
        entry.subscription.Reset();
    }
}

void ScreenList::RemoveIf(ScreenPredicate& predicate) {
    std::erase_if(entries_, [&predicate](const Entry& entry) { return predicate.Matches(*entry.screen); });
}

std::vector<RefCounterPtr<Screen>> ScreenList::CopyScreens() const {
    std::vector<RefCounterPtr<Screen>> screens;
    screens.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        screens.push_back(entry.screen.Hold());
    }
    return screens;
}

void ScreenList::Update() {
    for (const RefCounterPtr<Screen>& child : CopyScreens()) {
        if (child->IsVisible()) {
            child->Update();
        }
    }
}

void ScreenList::PrepareRender() {
    for (const RefCounterPtr<Screen>& child : CopyScreens()) {
        if (child->IsVisible()) {
            child->PrepareRender();
        }
    }
}

void ScreenList::Render() {
    for (const RefCounterPtr<Screen>& child : CopyScreens()) {
        if (child->IsVisible()) {
            child->Render();
        }
    }
}

void ScreenList::Reload(ProgressInfo progress) {
    const std::vector<RefCounterPtr<Screen>> children = CopyScreens();
    // With 4 children, child 2 reloads over 0.5 to 0.75. With none, the loop never runs, so the
    // zero count is never divided by.
    const float count = static_cast<float>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const float index = static_cast<float>(i);
        children[i]->Reload(progress.CreateSubProgress(std::string(), index / count, (index + 1.0f) / count));
    }
}

bool ScreenList::IsTransparent() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        // Only visible children count: a hidden opaque child leaves the list transparent, and an
        // empty list is transparent.
        return entry.screen->IsVisible() && !entry.screen->IsTransparent();
    });
}

void ScreenList::Notify(int value) {
    for (const RefCounterPtr<Screen>& child : CopyScreens()) {
        child->Notify(value);
        // Fired on the child's own source, because the list's relay does not pass notifications
        // on.
        child->GetEventSource().Fire(&ScreenEventSink::OnScreenNotified, child.Get(), value);
    }
}

void ScreenList::SetChildrenActive(bool active) {
    for (const RefCounterPtr<Screen>& child : CopyScreens()) {
        child->SetActive(active);
    }
}

Screen* ScreenList::Find(int32_t id) const {
    for (const Entry& entry : entries_) {
        if (entry.id == id) {
            return entry.screen.Get();
        }
    }
    return nullptr;
}

std::vector<int32_t> ScreenList::GetIds() const {
    std::vector<int32_t> ids;
    ids.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        ids.push_back(entry.id);
    }
    return ids;
}

}  // namespace kol
