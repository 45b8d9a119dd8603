#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TObjectFactory.h"
#include "engine/ui/TObjectListEventSink.h"

namespace kol::impl {

// The deepest nesting of "TObjects" groups and of T-object lists inside
// objects (panels) that a load accepts; no real layout comes near it.
inline constexpr int kMaxTObjectGroupDepth = 64;

// True for a name of at least two characters whose first is 'T' and whose
// second is its own upper case ("TImage", "TObjects", "T1"; not "Timage").
bool IsTObjectElementName(const std::string& name);

// Makes the T-objects that settings describe, for one screen and one list.
//
// A screen's or panel's node holds type groups (elements named after a
// registered type, whose children are the objects, each named by its id) and
// "TObjects" groups, inside which every element is walked the same way; other
// elements at the top are ignored. Each object gets its type's defaults
// (the same-named element in its group, then the element of the type's name
// in the "framework" document) and passes the filters "OperatingSystem",
// "FormFactor" and, under the low-performance switch, "Optional" first.
//
// A "copy_contents" attribute of a group or object takes the node at that
// settings path in its place. A copy of the node itself or of a node that
// holds it, or of any node whose objects are being made further out (a panel
// that loads its children copies one of its containers), would load without
// end, and is refused; so is nesting deeper than kMaxTObjectGroupDepth.
//
// Progress is weighted by the number of elements below each node and ends at
// exactly 1.
class TObjectLoader {
public:
    // Called with each object element a load walks to, in document order, with
    // the factory of its group's type, the element as the document holds it
    // (its type's defaults added) and the element's share of the progress.
    using ObjectVisitor = std::function<void(
        const TObjectFactory& factory, const RefCounterPtr<SettingsNode>& element, ProgressInfo& progress)>;

    TObjectLoader(Screen& screen, std::string listPath) : screen_(screen), listPath_(std::move(listPath)) {}

    // Walks the node's groups as LoadNode does, making nothing: the way a
    // data check sees the objects of a layout.
    static void VisitObjects(SettingsNode& node, ProgressInfo& progress, const ObjectVisitor& visit);
    // The settings an object of the element is made from: null when the
    // element is the type's defaults element or a filter excludes it, else the
    // element or the node it copies. Refused copies throw.
    static RefCounterPtr<SettingsNode> SelectObjectSettings(const TObjectFactory& factory,
                                                            const RefCounterPtr<SettingsNode>& element);

    // Appends the objects of the node's groups, in document order, and logs the time taken.
    void LoadNode(SettingsNode& node, TParentObjectLink* parent, ProgressInfo& progress,
                  TObjectVector& out) const;
    // Appends the objects of a node that is itself one type group; a node
    // named after no type with a factory throws.
    void LoadSingle(const RefCounterPtr<SettingsNode>& node, TParentObjectLink* parent,
                    ProgressInfo& progress, TObjectVector& out) const;
    // One object of the factory's type, or null when the node is the type's
    // defaults element or a filter excludes it; a TObjectProxy when the object
    // loads on demand and that is allowed.
    RefCounterPtr<TObjectBase> CreateWithFilters(const TObjectFactory& factory, TParentObjectLink* parent,
                                                 RefCounterPtr<SettingsNode> node, bool allowOnDemand,
                                                 ProgressInfo& progress) const;

private:
    static void VisitChildren(SettingsNode& node, ProgressInfo& progress, bool inGroup,
                              const ObjectVisitor& visit);
    static void VisitGroup(const TObjectFactory& factory, RefCounterPtr<SettingsNode> group,
                           ProgressInfo& progress, const ObjectVisitor& visit);
    // Makes the element's object into out, when there is one.
    ObjectVisitor MakeCollector(TParentObjectLink* parent, TObjectVector& out) const;

    Screen& screen_;
    std::string listPath_;
};

}  // namespace kol::impl
