#include "engine/ui/testing/TestTObjectTypes.h"

#include "engine/ui/TObjectRegistry.h"

namespace kol::testing {

void RegisterTestTObjectTypes(TObjectJournal* journal) {
    TObjectRegistry& registry = *TObjectRegistry::GetInstance();
    registry.AddFactory(std::make_unique<FunctionTObjectFactory>(
        kTestObjectType, [journal](Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                   TParentObjectLink* parent, ProgressInfo&) {
            return RefCounterPtr<TObjectBase>(MakeRef<TestTObject>(screen, settings, parent, journal));
        }));
}

}  // namespace kol::testing
