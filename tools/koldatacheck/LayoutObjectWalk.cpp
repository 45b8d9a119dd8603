/*
 * Gives the checks their walks over layout settings, built on the engine's TObjectLoader and the
 * global settings store. WalkLayoutObjects visits one list level only, so callers such as
 * FindObjectSettings recurse into panels themselves. ForEachLayout fetches whole layouts by path
 * from the resource loader's store. ForEachSlidePage picks the slide pages of one layout that are
 * screens of their own.
 */
#include "tools/koldatacheck/LayoutObjectWalk.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/SettingsNodeEnumerator.h"
#include "engine/core/resources/SettingsStore.h"
#include "engine/ui/TObjectLoader.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

namespace {

bool IsSlideTransition(const std::string& name) {
    return name == "Transition" || name == "OpenTransition" || name == "CloseTransition";
}

}  // namespace

void WalkLayoutObjects(SettingsNode& list, const LayoutObjectVisitor& visit) {
    // Each walk uses a fresh ProgressInfo, which the loader requires; the visitor ignores it.
    ProgressInfo progress;
    TObjectLoader::VisitObjects(
        list, progress,
        [&visit](const TObjectFactory& factory, const RefCounterPtr<SettingsNode>& element,
                 ProgressInfo& /*progress*/) {
            const RefCounterPtr<SettingsNode> object = TObjectLoader::SelectObjectSettings(factory, element);
            // A null selection is skipped, so visit only ever receives settings that resolve to an
            // object.
            if (object) {
                visit(factory.GetTypeName(), *object);
            }
        });
}

void ForEachSlidePage(SettingsNode& layout, const SlidePageVisitor& visit) {
    RefCounterPtr<SettingsNode> slides;
    // A layout without a "SlideScreens" child returns before any visit.
    if (!layout.GetChild("SlideScreens", true, slides)) {
        return;
    }
    const RefCounterPtr<SettingsNodeEnumerator> children = slides->GetEnumerator();
    RefCounterPtr<SettingsNode> slide;
    while (children->Next(slide)) {
        bool noSource = false;
        // The out flag, not the returned string, decides: it marks a page that lacks the key, and
        // only such pages are visited, other than the three transition names.
        slide->GetString("SlideSource", std::string(), &noSource);
        if (noSource && !IsSlideTransition(slide->GetName())) {
            visit(*slide);
        }
    }
}

void ForEachLayout(const std::vector<std::string>& listPaths,
                   const std::vector<std::string>& singleLayoutPaths, const LayoutVisitor& visit) {
    const RefCounterPtr<SettingsStore> store = ResourceLoader::GetInstance()->GetSettingsStore();
    for (const std::string& listPath : listPaths) {
        RefCounterPtr<SettingsNode> list;
        if (!store->TryGetNode(listPath, list)) {
            continue;
        }
        const RefCounterPtr<SettingsNodeEnumerator> children = list->GetEnumerator();
        RefCounterPtr<SettingsNode> layout;
        while (children->Next(layout)) {
            // The path is built from the list path and the child's name; e.g. "ui/screens" and
            // "Menu" give "ui/screens/Menu".
            visit(listPath + "/" + layout->GetName(), *layout);
        }
    }
    // Single layouts come after all the lists, and any path the store lacks is skipped without a
    // report.
    for (const std::string& path : singleLayoutPaths) {
        RefCounterPtr<SettingsNode> layout;
        if (store->TryGetNode(path, layout)) {
            visit(path, *layout);
        }
    }
}

RefCounterPtr<SettingsNode> FindObjectSettings(SettingsNode& list, const std::string& typeName,
                                               const std::string& id) {
    RefCounterPtr<SettingsNode> found;
    WalkLayoutObjects(list, [&](const std::string& type, SettingsNode& object) {
        // The walk cannot be stopped, so once a match is held the rest of the objects are passed
        // over; the first match in document order wins, including one inside an earlier panel.
        if (found) {
            return;
        }
        if (IsOfType(type, typeName) && object.GetName() == id) {
            found = RefCounterPtr<SettingsNode>(&object);
        } else if (HoldsTObjectList(type)) {
            found = FindObjectSettings(object, typeName, id);
        }
    });
    return found;
}

}  // namespace kol::impl
