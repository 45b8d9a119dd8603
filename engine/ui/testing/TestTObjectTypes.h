#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/TObjectFactory.h"
#include "engine/ui/testing/TestTObject.h"

namespace kol::testing {

// A factory that makes its objects with a function.
class FunctionTObjectFactory : public TObjectFactory {
public:
    using Make = std::function<RefCounterPtr<TObjectBase>(Screen&, const RefCounterPtr<SettingsNode>&,
                                                          TParentObjectLink*, ProgressInfo&)>;

    FunctionTObjectFactory(std::string typeName, Make make)
        : typeName_(std::move(typeName)), make_(std::move(make)) {}

    const std::string& GetTypeName() const override { return typeName_; }
    RefCounterPtr<TObjectBase> Create(Screen& screen, const RefCounterPtr<SettingsNode>& settings,
                                      TParentObjectLink* parent, ProgressInfo& progress) const override {
        return make_(screen, settings, parent, progress);
    }

private:
    std::string typeName_;
    Make make_;
};

// The element names of the test types.
inline constexpr const char* kTestObjectType = "TTestObject";

// Registers the test types after the registry's own: "TTestObject" makes a
// TestTObject and "TTestControl" a TestControl, both writing into the journal
// (none: nothing is written), and "TTestContainer" a TestContainer. The
// journal must outlive the registry's use in the test; the registry goes
// with the framework singletons.
void RegisterTestTObjectTypes(TObjectJournal* journal);

}  // namespace kol::testing
