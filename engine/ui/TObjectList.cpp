/*
 * Loads a screen's or panel's T-objects from a settings node and keeps them in update and draw
 * order. Walk visits the active ones. Removals and reorders requested during a walk are queued and
 * applied when the outermost walk ends, while insertions shift the walk's position. Lookups by
 * name replace proxies with objects loaded on demand. Sinks hear of every addition and removal.
 */
#include "engine/ui/TObjectList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TControlList.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TObjectLoader.h"
#include "engine/ui/TObjectProxy.h"
#include "engine/ui/TObjectRegistry.h"

namespace kol {

namespace {

// The name of the group a proxy's object belongs to: the component before its id.
std::string GetTypeNameOfPath(const std::string& path) {
    // ".../TImage/Logo" keeps "TImage/Logo", whose head "TImage" is the group and factory name.
    return GetPathHead(GetPathLastComponents(path, 2));
}

}  // namespace

TObjectList::TObjectList(Screen& screen, const RefCounterPtr<SettingsNode>& node, TParentObjectLink* parent,
                         bool singleObject, ProgressInfo& progress)
    : screen_(&screen), settingsPath_(node->GetPath()) {
    // With singleObject, LoadSingle loads the node itself; otherwise LoadNode loads the objects
    // under it.
    const impl::TObjectLoader loader(screen, settingsPath_);
    if (singleObject) {
        loader.LoadSingle(node, parent, progress, objects_);
    } else {
        loader.LoadNode(*node, parent, progress, objects_);
    }
}

TObjectList::~TObjectList() {
    // The control list was built over this list, so it is released before the objects it refers
    // to.
    controlList_.reset();
    DestroyRefCounterPtrVector(objects_);
}

TControlList& TObjectList::GetControlList() {
    // Created on the first request and kept until the list is destroyed.
    if (!controlList_) {
        controlList_ = std::make_unique<TControlList>(*this);
    }
    return *controlList_;
}

RefCounterPtr<TObjectList> TObjectList::CreateFromNode(Screen& screen,
                                                       const RefCounterPtr<SettingsNode>& node,
                                                       TParentObjectLink* parent, ProgressInfo& progress) {
    return MakeRef<TObjectList>(screen, node, parent, false, progress);
}

RefCounterPtr<TObjectList> TObjectList::CreateSingle(Screen& screen, const RefCounterPtr<SettingsNode>& node,
                                                     ProgressInfo& progress) {
    // A single object gets no parent link.
    return MakeRef<TObjectList>(screen, node, nullptr, true, progress);
}

RefCounterPtr<TObjectList> TObjectList::CreateSingleFromPath(const std::string& path, Screen& screen,
                                                             ProgressInfo& progress) {
    const RefCounterPtr<SettingsNode> node =
        ResourceLoader::GetInstance()->GetSettingsStore()->GetNodeRequired(path);
    return CreateSingle(screen, node, progress);
}

bool TObjectList::IsObjectActive(GameContext& context, const TObject& object) {
    // A disabled object, or one whose parent link is disabled, is inactive. A required object is
    // active whenever enabled. An optional one follows the effects mode, and in Auto mode it
    // follows the renderer's profiler.
    if (!object.IsEnabled()) {
        return false;
    }
    if (!object.IsOptional()) {
        return true;
    }
    switch (context.GetEffectsMode()) {
        case EffectsMode::On:
            return true;
        case EffectsMode::Off:
            return false;
        case EffectsMode::Auto:
            break;
    }
    return !context.GetRenderer()->GetProfiler().HasCheck(std::string());
}

template <typename Visit>
void TObjectList::Walk(Visit visit) {
    // An object's update may release the list's last other holder.
    const RefCounterPtr<TObjectList> keepAlive(this);
    GameContext& context = screen_->GetContext();
    // Frames chain through outer, so a visit can walk this list again. Each frame keeps its own
    // index so that insertions can shift it.
    WalkFrame frame{0, walk_};
    walk_ = &frame;
    struct Leave {
        TObjectList& list;
        WalkFrame& frame;
        // Restores the outer frame even when a visit throws.
        ~Leave() { list.walk_ = frame.outer; }
    } leave{*this, frame};
    for (; frame.index < objects_.size(); ++frame.index) {
        // Entries without a TObject, such as messages, are skipped.
        TObject* object = objects_[frame.index]->AsTObject();
        if (object != nullptr && IsObjectActive(context, *object)) {
            visit(*object);
        }
    }
    // Only the outermost walk applies the queued edits, once no index can still point into the
    // vector.
    if (frame.outer == nullptr) {
        walk_ = nullptr;
        ApplyDeferredEdits();
    }
}

void TObjectList::Update(float seconds) {
    Walk([seconds](TObject& object) { object.Update(seconds); });
}

void TObjectList::Draw() {
    Walk([](TObject& object) { object.Draw(); });
}

TObjectVector::iterator TObjectList::Find(const TObjectBase* object) {
    // Matches by pointer identity and returns end() when the object is absent.
    return std::find_if(objects_.begin(), objects_.end(),
                        [object](const RefCounterPtr<TObjectBase>& held) { return held.Get() == object; });
}

bool TObjectList::Defer(DeferredEdit::Kind kind, TObjectBase& object, TObjectBase* other) {
    // Outside a walk, older queued edits are flushed first so they take effect before the caller's
    // edit, and false tells the caller to act now. During a walk, the queue holds references so
    // the objects live until the edit runs.
    if (walk_ == nullptr) {
        ApplyDeferredEdits();
        return false;
    }
    deferredEdits_.push_back({kind, RefCounterPtr<TObjectBase>(&object), RefCounterPtr<TObjectBase>(other)});
    return true;
}

// Edits left behind by a walk that an exception ended are applied here too.
void TObjectList::ApplyDeferredEdits() {
    // The vector is swapped out so that edits queued by notifications land in a fresh queue. The
    // loop repeats until no new edits arrive.
    while (!deferredEdits_.empty()) {
        std::vector<DeferredEdit> edits;
        edits.swap(deferredEdits_);
        for (const DeferredEdit& edit : edits) {
            switch (edit.kind) {
                case DeferredEdit::Kind::Remove:
                    Remove(*edit.object);
                    break;
                case DeferredEdit::Kind::BringToFront:
                    BringToFront(*edit.object);
                    break;
                case DeferredEdit::Kind::MoveBefore:
                    MoveBefore(*edit.object, *edit.other);
                    break;
            }
        }
    }
}

void TObjectList::Remove(TObjectBase& object) {
    if (Defer(DeferredEdit::Kind::Remove, object, nullptr) || Find(&object) == objects_.end()) {
        return;
    }
    // The event list holds a reference, so the object outlives the notification. Sinks still find
    // it in the list.
    const TObjectVector removed = {RefCounterPtr<TObjectBase>(&object)};
    events_.Fire(&TObjectListEventSink::OnObjectRemoved, *this, removed);
    // Looked up again because a sink may have changed the list during the event.
    const auto found = Find(&object);
    if (found != objects_.end()) {
        objects_.erase(found);
    }
}

void TObjectList::RemoveObjects(const TObjectVector& objects) {
    for (const RefCounterPtr<TObjectBase>& object : objects) {
        // Null entries are skipped.
        if (object) {
            Remove(*object);
        }
    }
}

void TObjectList::InsertObjectsBefore(const TObjectVector& objects, const TObjectBase* before) {
    // Insertion is never queued; outside a walk, pending edits are applied first.
    if (walk_ == nullptr) {
        ApplyDeferredEdits();
    }
    // A null or absent anchor appends at the end.
    const auto found = before != nullptr ? Find(before) : objects_.end();
    const size_t position = static_cast<size_t>(found - objects_.begin());
    objects_.insert(found, objects.begin(), objects.end());
    for (WalkFrame* frame = walk_; frame != nullptr; frame = frame->outer) {
        // Walking at index 3 with two objects inserted at 1, the index becomes 5, the same object.
        // Objects inserted after the current index are visited later in this walk.
        if (position <= frame->index) {
            frame->index += objects.size();
        }
    }
    events_.Fire(&TObjectListEventSink::OnObjectAdded, *this, objects);
}

void TObjectList::BringToFront(TObjectBase& object) {
    if (Defer(DeferredEdit::Kind::BringToFront, object, nullptr)) {
        return;
    }
    const auto found = Find(&object);
    if (found != objects_.end()) {
        // The object moves to the end and is drawn last: [A,B,C] with A becomes [B,C,A].
        std::rotate(found, found + 1, objects_.end());
    }
}

void TObjectList::MoveBefore(TObjectBase& object, TObjectBase& other) {
    if (Defer(DeferredEdit::Kind::MoveBefore, object, &other)) {
        return;
    }
    const auto objectPlace = Find(&object);
    const auto otherPlace = Find(&other);
    // Acts only when other comes first, and the two trade places while objects between them stay:
    // [A,B,C] with C before A gives [C,B,A].
    if (objectPlace != objects_.end() && otherPlace != objects_.end() && otherPlace < objectPlace) {
        std::iter_swap(objectPlace, otherPlace);
    }
}

bool TObjectList::GetMessageDescription(const std::string& name, MessageDescription& out) const {
    RefCounterPtr<TMessage> message;
    // A loaded TMessage wins; otherwise the description is read from this list's settings under
    // "TMessage/" and the name.
    if (FindObject(name, message)) {
        out = message->GetDescription();
        return true;
    }
    return MessageDescription::ReadFromPath(settingsPath_ + "/TMessage/" + name, out, screen_);
}

bool TObjectList::FindIf(const std::function<bool(TObjectBase&)>& predicate,
                         RefCounterPtr<TObjectBase>& out) const {
    for (const RefCounterPtr<TObjectBase>& object : objects_) {
        // The first match in list order; out is left as it was when nothing matches.
        if (predicate(*object)) {
            out = object;
            return true;
        }
    }
    return false;
}

bool TObjectList::FindAndLoadObjects(TObjectVector* out, const std::string& name) {
    bool matched = false;
    // A copy: the notifications may edit the list.
    const TObjectVector objects = objects_;
    for (const RefCounterPtr<TObjectBase>& object : objects) {
        // Objects match by the end of their settings path.
        if (!PathEndsWith(object->GetSettingsPath(), name)) {
            continue;
        }
        RefCounterPtr<TObjectBase> found = object;
        if (const auto* proxy = dynamic_cast<const TObjectProxy*>(object.Get())) {
            found = LoadProxy(*proxy);
            // A proxy whose type has no factory is skipped and stays in the list.
            if (!found) {
                continue;
            }
            Replace(object, found);
        }
        // out may be null, and the call then only loads the matches and reports whether any
        // matched.
        if (out != nullptr) {
            out->push_back(found);
        }
        matched = true;
    }
    return matched;
}

RefCounterPtr<TObjectBase> TObjectList::LoadProxy(const TObjectProxy& proxy) const {
    const TObjectFactory* factory =
        TObjectRegistry::GetInstance()->FindFactory(GetTypeNameOfPath(proxy.GetSettingsPath()));
    if (factory == nullptr) {
        return nullptr;
    }
    // A progress of its own, since the object loads outside the screen's loading.
    ProgressInfo progress;
    const impl::TObjectLoader loader(*screen_, settingsPath_);
    return loader.CreateWithFilters(*factory, proxy.GetParentLink(), proxy.GetSettings(), false, progress);
}

void TObjectList::Replace(const RefCounterPtr<TObjectBase>& proxy, const RefCounterPtr<TObjectBase>& object) {
    // Removal is announced before the swap and addition after it. The new object takes the proxy's
    // place in the order, or goes to the end if a sink already removed the proxy.
    events_.Fire(&TObjectListEventSink::OnObjectRemoved, *this, TObjectVector{proxy});
    const auto place = Find(proxy.Get());
    if (place != objects_.end()) {
        *place = object;
    } else {
        objects_.push_back(object);
    }
    events_.Fire(&TObjectListEventSink::OnObjectAdded, *this, TObjectVector{object});
}

namespace impl {

void RaiseTObjectNotFound(const std::string& name, const std::type_info& type) {
    int status = 0;
    // Falls back to the raw type name when demangling fails. The buffer from __cxa_demangle is
    // freed either way, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string typeName = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    ThrowException("T-object was not found: check the object name and type. ObjectName = " + name + " (" +
                   typeName + ").");
}

}  // namespace impl

}  // namespace kol
