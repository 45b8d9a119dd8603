/*
 * Adds the three test types to the registry's singleton, each as a FunctionTObjectFactory whose
 * lambda makes the object. The journal pointer is captured by the object and control lambdas and
 * handed to each object they make, so every object of a run writes into the same journal. The
 * container takes no journal and passes the loader's progress on to the loading of its children.
 */
#include "engine/ui/testing/TestTObjectTypes.h"

#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestControl.h"

namespace kol::testing {

void RegisterTestTObjectTypes(TObjectJournal* journal) {
    TObjectRegistry& registry = *TObjectRegistry::GetInstance();
    registry.AddFactory(std::make_unique<FunctionTObjectFactory>(
        kTestObjectType, [journal](Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                   TParentObjectLink* parent, ProgressInfo&) {
            // Returned as the base pointer the factory signature asks for.
            return RefCounterPtr<TObjectBase>(MakeRef<TestTObject>(screen, settings, parent, journal));
        }));
    registry.AddFactory(std::make_unique<FunctionTObjectFactory>(
        kTestControlType, [journal](Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                    TParentObjectLink* parent, ProgressInfo&) {
            return RefCounterPtr<TObjectBase>(MakeRef<TestControl>(screen, settings, parent, journal));
        }));
    // No journal is captured: a container records nothing itself, and only the test objects and
    // controls it loads write entries.
    registry.AddFactory(std::make_unique<FunctionTObjectFactory>(
        kTestContainerType, [](Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                               TParentObjectLink* parent, ProgressInfo& progress) {
            return RefCounterPtr<TObjectBase>(MakeRef<TestContainer>(screen, settings, parent, progress));
        }));
}

}  // namespace kol::testing
