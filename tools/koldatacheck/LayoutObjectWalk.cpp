#include "tools/koldatacheck/LayoutObjectWalk.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/ui/TObjectLoader.h"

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

}  // namespace kol::impl
