#include "tools/koldatacheck/LayoutObjectWalk.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/ui/TObjectLoader.h"
#include "engine/ui/TObjectResourceKeys.h"
#include "tools/koldatacheck/LayoutObjectIndex.h"

namespace kol::impl {

void WalkLayoutObjects(SettingsNode& list, const LayoutObjectVisitor& visit) {
    ProgressInfo progress;
    TObjectLoader::VisitObjects(
        list, progress,
        [&visit](const TObjectFactory& factory, const RefCounterPtr<SettingsNode>& element,
                 ProgressInfo& /*progress*/) {
            const RefCounterPtr<SettingsNode> object = TObjectLoader::SelectObjectSettings(factory, element);
            if (object) {
                visit(factory.GetTypeName(), *object);
            }
        });
}

RefCounterPtr<SettingsNode> FindObjectSettings(SettingsNode& list, const std::string& typeName,
                                               const std::string& id) {
    RefCounterPtr<SettingsNode> found;
    WalkLayoutObjects(list, [&](const std::string& type, SettingsNode& object) {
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
