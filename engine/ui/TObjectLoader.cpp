/*
 * Finds the T-objects that a settings node describes and makes them through the registry's
 * factories. VisitObjects and VisitChildren walk "TObjects" groups, recursing into nested groups,
 * and hand each type group to VisitGroup. VisitGroup gives every element of the group to a
 * visitor. LoadNode and LoadSingle use a collector as that visitor, which calls CreateWithFilters:
 * it resolves copies, applies the filters, then makes either a proxy or the object itself. A
 * thread-local stack holds the paths being loaded and the group depth. ResolveCopy checks this
 * stack, so loops through "copy_contents", including loops across the nested list loads of panels,
 * throw instead of recursing.
 */
#include "engine/ui/TObjectLoader.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/ui/LowPerformanceSwitch.h"
#include "engine/ui/TObjectProxy.h"
#include "engine/ui/TObjectRegistry.h"

namespace kol::impl {

namespace {

constexpr const char* kGroupName = "TObjects";
constexpr const char* kCopyAttribute = "copy_contents";

// What the loads running on this thread are making objects of: the paths of
// the nodes, outermost first, and how deeply groups nest. Loads nest across
// lists when an object (a panel) loads a list of its own while it is made.
struct LoadStack {
    // Pushed by LoadingNode for each walked group, each type group after copy resolution, and each
    // object while its factory runs.
    std::vector<std::string> paths;
    // Counted only by VisitChildren, through GroupLevel; type groups and LoadSingle do not add to
    // it.
    int groupDepth = 0;
};

// Per thread, so loads on different threads neither see each other's paths nor share a depth.
thread_local LoadStack loadStack;

class LoadingNode {
public:
    // The destructor pops even when a factory throws, which keeps the stack balanced after a
    // failed load.
    explicit LoadingNode(const SettingsNode& node) { loadStack.paths.push_back(node.GetPath()); }
    ~LoadingNode() { loadStack.paths.pop_back(); }
    LoadingNode(const LoadingNode&) = delete;
    LoadingNode& operator=(const LoadingNode&) = delete;
};

class GroupLevel {
public:
    explicit GroupLevel(const SettingsNode& node) {
        // Checked before the increment: levels 1 to 64 pass and the 65th throws. Its constructor
        // never completes, so no decrement runs for it.
        if (loadStack.groupDepth >= kMaxTObjectGroupDepth) {
            ThrowException("T-object groups are nested deeper than " + std::to_string(kMaxTObjectGroupDepth) +
                           " levels (" + node.GetPath() + ").");
        }
        ++loadStack.groupDepth;
    }
    ~GroupLevel() { --loadStack.groupDepth; }
    GroupLevel(const GroupLevel&) = delete;
    GroupLevel& operator=(const GroupLevel&) = delete;
};

// True when the path is the other path or one of its ancestors.
bool ContainsPath(const std::string& path, const std::string& other) {
    // "A/B" contains "A/B" and "A/B/C" but not "A/BC"; an empty path contains nothing.
    return !path.empty() && other.starts_with(path) &&
           (other.size() == path.size() || other[path.size()] == '/');
}

// The node at the path of the node's "copy_contents" attribute in its place,
// or the node itself without one.
RefCounterPtr<SettingsNode> ResolveCopy(const RefCounterPtr<SettingsNode>& node) {
    const std::string target = node->GetAttribute(kCopyAttribute);
    if (target.empty()) {
        return node;
    }
    RefCounterPtr<SettingsNode> copied = GetSettings(target);
    const std::string copiedPath = copied->GetPath();
    // A copy of the node itself or of one of its ancestors would hold the node again. The same
    // holds for any path still on the load stack.
    const bool holdsLoadingNode =
        ContainsPath(copiedPath, node->GetPath()) ||
        std::any_of(loadStack.paths.begin(), loadStack.paths.end(),
                    [&](const std::string& loading) { return ContainsPath(copiedPath, loading); });
    if (holdsLoadingNode) {
        ThrowException("T-object settings copy a node that holds them: " + std::string(kCopyAttribute) +
                       " = " + target + " (" + node->GetPath() + ").");
    }
    return copied;
}

// The number of elements below the node.
int CountElements(SettingsNode& node) {
    // Counts descendants at every depth, but not the node itself; a leaf gives 0.
    int count = 0;
    std::vector<RefCounterPtr<SettingsNodeEnumerator>> pending = {node.GetEnumerator()};
    while (!pending.empty()) {
        // Taken by value before pop_back, since a reference to back() would dangle.
        const RefCounterPtr<SettingsNodeEnumerator> children = pending.back();
        pending.pop_back();
        RefCounterPtr<SettingsNode> child;
        while (children->Next(child)) {
            ++count;
            pending.push_back(child->GetEnumerator());
        }
    }
    return count;
}

// True when a comma-separated list is empty or names the value exactly.
bool ListAdmits(const std::string& list, const std::string& value) {
    // An empty filter value places no limit; otherwise the value must equal one of the comma-split
    // names.
    if (list.empty()) {
        return true;
    }
    const std::vector<std::string> names = SplitString(list, ',');
    return std::find(names.begin(), names.end(), value) != names.end();
}

// All three filters must pass; "Optional" excludes only while low-performance mode is on.
bool PassesFilters(const SettingsNode& node) {
    const std::string system =
        PlatformSingleton::GetOperatingSystemName(PlatformSingleton::GetCurrentOperatingSystem());
    const std::string& formFactor =
        PlatformSingleton::GetFormFactor(PlatformSingleton::GetCurrentFormFactor()).name;
    return ListAdmits(node.GetString("OperatingSystem"), system) &&
           ListAdmits(node.GetString("FormFactor"), formFactor) &&
           !(IsLowPerformanceModeOn() && node.GetBool("Optional", false));
}

}  // namespace

bool IsTObjectElementName(const std::string& name) {
    if (name.size() < 2 || name[0] != 'T') {
        return false;
    }
    size_t secondEnd = 1;
    // DecodeUtf8 is expected to move secondEnd past the character that starts at byte 1. When it
    // fails, a single byte is taken instead, so "T1" passes and "Timage" fails ('i' upper-cased is
    // 'I').
    if (!DecodeUtf8(name, secondEnd)) {
        secondEnd = 2;
    }
    const std::string second = name.substr(1, secondEnd - 1);
    return ToUpperUtf8(second) == second;
}

void TObjectLoader::LoadNode(SettingsNode& node, TParentObjectLink* parent, ProgressInfo& progress,
                             TObjectVector& out) const {
    const double start = GetClock().GetTime();
    VisitObjects(node, progress, MakeCollector(parent, out));
    GetDebugLog(LogSeverityInfo) << node.GetPath() << " loaded in " << GetClock().GetTime() - start
                                 << " seconds";
}

void TObjectLoader::LoadSingle(const RefCounterPtr<SettingsNode>& node, TParentObjectLink* parent,
                               ProgressInfo& progress, TObjectVector& out) const {
    const std::string name = node->GetName();
    // Null both for unknown names and for registry names whose factory slot was never filled.
    const TObjectFactory* factory = TObjectRegistry::GetInstance()->FindFactory(name);
    if (factory == nullptr) {
        ThrowException("T-object type is not registered: " + name + " (" + listPath_ + ").");
    }
    // Unlike VisitObjects, this applies no name check and adds no group depth.
    VisitGroup(*factory, node, progress, MakeCollector(parent, out));
}

void TObjectLoader::VisitObjects(SettingsNode& node, ProgressInfo& progress, const ObjectVisitor& visit) {
    // The root counts as inside a group only when it is itself named "TObjects". Otherwise only
    // its type groups and "TObjects" children are walked.
    VisitChildren(node, progress, node.GetName() == kGroupName, visit);
}

void TObjectLoader::VisitChildren(SettingsNode& node, ProgressInfo& progress, bool inGroup,
                                  const ObjectVisitor& visit) {
    // Made before LoadingNode, so when the depth check throws, no path has been pushed.
    const GroupLevel level(node);
    const LoadingNode loading(node);
    // Shares exclude each child itself. Children A with 3 elements below and B with 1 give total
    // 6, so A gets 0 to 0.5 and B 0.5 to 0.667. The final SetProgress(1) closes the gap. With no
    // children, the loop never divides.
    const float total = static_cast<float>(CountElements(node));
    float done = 0.0f;
    const RefCounterPtr<SettingsNodeEnumerator> children = node.GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        const float end = std::min(done + static_cast<float>(CountElements(*child)) / total, 1.0f);
        ProgressInfo childProgress = progress.CreateSubProgress(std::string(), done, end);
        done = end;
        const std::string name = child->GetName();
        const bool isGroup = name == kGroupName;
        // "TObjects" would pass IsTObjectElementName, so it is excluded first. A T-name with no
        // factory is skipped together with its contents. Other names are walked as groups only
        // inside a group.
        if (!isGroup && IsTObjectElementName(name)) {
            if (const TObjectFactory* factory = TObjectRegistry::GetInstance()->FindFactory(name)) {
                VisitGroup(*factory, child, childProgress, visit);
            }
        } else if (isGroup || inGroup) {
            VisitChildren(*child, childProgress, true, visit);
        }
    }
    progress.SetProgress(1.0f);
}

void TObjectLoader::VisitGroup(const TObjectFactory& factory, RefCounterPtr<SettingsNode> group,
                               ProgressInfo& progress, const ObjectVisitor& visit) {
    // Resolved before LoadingNode, so the pushed path is the copied node's path.
    group = ResolveCopy(group);
    const LoadingNode loading(*group);
    const float total = static_cast<float>(CountElements(*group));
    const RefCounterPtr<SettingsStore> store = ResourceLoader::GetInstance()->GetSettingsStore();
    float done = 0.0f;
    const RefCounterPtr<SettingsNodeEnumerator> children = group->GetEnumerator();
    RefCounterPtr<SettingsNode> child;
    while (children->Next(child)) {
        // Total counts each child plus its descendants, so it is above 0 whenever the loop body
        // runs.
        const float weight = static_cast<float>(CountElements(*child));
        ProgressInfo childProgress =
            progress.CreateSubProgress(std::string(), done / total, (done + weight) / total);
        done += weight;
        child->AddFallbackNodes(*store);
        visit(factory, child, childProgress);
        // Closes the child's share even when the visitor made nothing, for example for a filtered
        // element.
        childProgress.SetProgress(1.0f);
    }
    progress.SetProgress(1.0f);
}

TObjectLoader::ObjectVisitor TObjectLoader::MakeCollector(TParentObjectLink* parent,
                                                          TObjectVector& out) const {
    // Holds this and out by reference, so it must not outlive the loader or the vector; LoadNode
    // and LoadSingle use it only within the call.
    return [this, parent, &out](const TObjectFactory& factory, const RefCounterPtr<SettingsNode>& element,
                                ProgressInfo& progress) {
        // Null results, from the defaults element or from filtered elements, are dropped.
        if (RefCounterPtr<TObjectBase> object = CreateWithFilters(factory, parent, element, true, progress)) {
            out.push_back(std::move(object));
        }
    };
}

RefCounterPtr<SettingsNode> TObjectLoader::SelectObjectSettings(const TObjectFactory& factory,
                                                                const RefCounterPtr<SettingsNode>& element) {
    // An element named after its own type, such as "TImage" inside a TImage group, holds the
    // type's defaults, not an object.
    if (element->GetName() == factory.GetTypeName()) {
        return {};
    }
    // Copies resolve before filtering, so the filters read the copied node's values.
    RefCounterPtr<SettingsNode> node = ResolveCopy(element);
    return PassesFilters(*node) ? node : RefCounterPtr<SettingsNode>();
}

RefCounterPtr<TObjectBase> TObjectLoader::CreateWithFilters(const TObjectFactory& factory,
                                                            TParentObjectLink* parent,
                                                            RefCounterPtr<SettingsNode> node,
                                                            bool allowOnDemand,
                                                            ProgressInfo& progress) const {
    node = SelectObjectSettings(factory, node);
    if (!node) {
        return nullptr;
    }
    if (allowOnDemand && node->GetBool("LoadOnDemand", false)) {
        // The proxy keeps the node and parent link; no factory runs now and no path is pushed.
        return MakeRef<TObjectProxy>(screen_, node, parent);
    }
    // While the factory runs, a nested list load, such as a panel's children, may not copy this
    // node or its ancestors.
    const LoadingNode loading(*node);
    return factory.Create(screen_, node, parent, progress);
}

}  // namespace kol::impl
