#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/GameContext.h"
#include "engine/ui/MessageDescription.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TObjectContainer.h"
#include "engine/ui/TObjectListEventSink.h"

namespace kol {

class TControlList;
class TObjectProxy;

// The ordered T-objects of one screen, popup or panel, loaded from settings
// (see impl::TObjectLoader) and held by reference. The order is the drawing
// order: the first object is drawn first, at the back.
//
// Update and Draw walk the list by index without copying it. An object may
// add objects to its own list while it is updated or drawn (an effect that
// clones an emitter beside itself): objects inserted behind it are visited in
// the same walk, those inserted before it are not. Removals and moves asked
// for during a walk take effect, with their notifications, when the
// outermost walk ends. Main thread only.
class TObjectList : public RefCounter {
public:
    // Loads the objects of the node's groups; in single-object mode the node
    // is itself one type group, and a node named after no type with a factory
    // throws "T-object type is not registered: <name> (<path>).". What a
    // factory throws passes out unchanged.
    TObjectList(Screen& screen, const RefCounterPtr<SettingsNode>& node, TParentObjectLink* parent,
                bool singleObject, ProgressInfo& progress);
    ~TObjectList() override;

    static RefCounterPtr<TObjectList> CreateFromNode(Screen& screen, const RefCounterPtr<SettingsNode>& node,
                                                     TParentObjectLink* parent, ProgressInfo& progress);
    static RefCounterPtr<TObjectList> CreateSingle(Screen& screen, const RefCounterPtr<SettingsNode>& node,
                                                   ProgressInfo& progress);
    // The node must exist (SettingsStore::GetNodeRequired).
    static RefCounterPtr<TObjectList> CreateSingleFromPath(const std::string& path, Screen& screen,
                                                           ProgressInfo& progress);

    Screen& GetScreen() const { return *screen_; }
    const std::string& GetSettingsPath() const { return settingsPath_; }
    const TObjectVector& GetObjects() const { return objects_; }
    EventSourceT<TObjectListEventSink>& GetEvents() { return events_; }
    // The control events of the list's objects, made on first use and kept
    // as long as the list.
    TControlList& GetControlList();

    // Updates, then draws, every active T-object in list order.
    void Update(float seconds);
    void Draw();
    // Enabled (with its parent link), and, for an object marked "Optional",
    // allowed by the context's effects mode: on shows it, off hides it, and
    // automatic shows it until the renderer's unnamed performance check has
    // found the frames too slow.
    static bool IsObjectActive(GameContext& context, const TObject& object);

    // Editing; each keeps the objects held and reads no settings.
    // Tells the listeners, then takes the object out; nothing when it is not in the list.
    void Remove(TObjectBase& object);
    void RemoveObjects(const TObjectVector& objects);
    // Inserts the objects in their order before the object (at the end when
    // it is null or not in the list), then tells the listeners.
    void InsertObjectsBefore(const TObjectVector& objects, const TObjectBase* before);
    // Moves the object to the end, where it is drawn last. No notification.
    void BringToFront(TObjectBase& object);
    // When both are in the list and other lies before object, the two swap
    // places, so that object is drawn before other. No notification.
    void MoveBefore(TObjectBase& object, TObjectBase& other);

    // The first object in list order that is a T and whose settings path ends
    // with the name's components ("Buttons/Play" is allowed); this list only.
    template <typename T>
    bool FindObject(const std::string& name, RefCounterPtr<T>& out) const;
    // The first T whose id is the name, searching the lists of containers
    // (panels) depth first where they stand.
    template <typename T>
    bool FindObjectRecursive(const std::string& name, RefCounterPtr<T>& out) const;
    // Null for an empty list.
    TObjectBase* GetFirstObject() const { return objects_.empty() ? nullptr : objects_.front().Get(); }
    bool FindIf(const std::function<bool(TObjectBase&)>& predicate, RefCounterPtr<TObjectBase>& out) const;
    // Makes the objects of the proxies whose settings path ends with the
    // name, each in its proxy's place, telling the listeners that the proxy
    // left and the object came; a proxy whose object the filters exclude
    // stays. Every matching object (proxies that stay excepted) is added to
    // the output when given. True when one matched.
    bool FindAndLoadObjects(TObjectVector* out, const std::string& name);
    // A copy of the description of the list's TMessage of the name; without
    // one, the description read from "<list path>/TMessage/<name>", whose
    // answer is returned (see MessageDescription::ReadFromPath).
    bool GetMessageDescription(const std::string& name, MessageDescription& out) const;

private:
    // A running walk's position, linked to the walks it runs inside.
    struct WalkFrame {
        size_t index = 0;
        WalkFrame* outer = nullptr;
    };
    struct DeferredEdit {
        enum class Kind { Remove, BringToFront, MoveBefore };
        Kind kind;
        RefCounterPtr<TObjectBase> object;
        RefCounterPtr<TObjectBase> other;
    };

    template <typename Visit>
    void Walk(Visit visit);
    bool Defer(DeferredEdit::Kind kind, TObjectBase& object, TObjectBase* other);
    void ApplyDeferredEdits();
    TObjectVector::iterator Find(const TObjectBase* object);
    RefCounterPtr<TObjectBase> LoadProxy(const TObjectProxy& proxy) const;
    void Replace(const RefCounterPtr<TObjectBase>& proxy, const RefCounterPtr<TObjectBase>& object);

    Screen* screen_;
    std::string settingsPath_;
    TObjectVector objects_;
    EventSourceT<TObjectListEventSink> events_;
    WalkFrame* walk_ = nullptr;
    std::vector<DeferredEdit> deferredEdits_;
    std::unique_ptr<TControlList> controlList_;
};

namespace impl {

[[noreturn]] void RaiseTObjectNotFound(const std::string& name, const std::type_info& type);

}  // namespace impl

// Throws "T-object was not found: check the object name and type. ObjectName
// = <name> (<the type's name>)." for a required object that a lookup missed.
template <typename T>
[[noreturn]] void RaiseTObjectNotFound(const std::string& name) {
    impl::RaiseTObjectNotFound(name, typeid(T));
}

template <typename T>
bool TObjectList::FindObject(const std::string& name, RefCounterPtr<T>& out) const {
    for (const RefCounterPtr<TObjectBase>& object : objects_) {
        T* typed = dynamic_cast<T*>(object.Get());
        if (typed != nullptr && PathEndsWith(object->GetSettingsPath(), name)) {
            out = RefCounterPtr<T>(typed);
            return true;
        }
    }
    return false;
}

template <typename T>
bool TObjectList::FindObjectRecursive(const std::string& name, RefCounterPtr<T>& out) const {
    for (const RefCounterPtr<TObjectBase>& object : objects_) {
        T* typed = dynamic_cast<T*>(object.Get());
        if (typed != nullptr && object->GetId() == name) {
            out = RefCounterPtr<T>(typed);
            return true;
        }
        const auto* container = dynamic_cast<const TObjectContainer*>(object.Get());
        if (container != nullptr && container->GetChildList().FindObjectRecursive(name, out)) {
            return true;
        }
    }
    return false;
}

}  // namespace kol
