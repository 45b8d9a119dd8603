/*
 * Tests the global TObjectRegistry singleton: its built-in entries and their order, exact-name
 * lookup of factories, and which factory a repeated name resolves to. RegisterTestTObjectTypes
 * adds the test types to the same instance; the first test expects only the built-in entries to be
 * present before it calls it.
 */
#include "engine/ui/TObjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/testing/TestControl.h"
#include "engine/ui/testing/TestTObjectTypes.h"

namespace kol {
namespace {

// Type names in the registry's entry order.
std::vector<std::string> TypeNames() {
    std::vector<std::string> names;
    for (const TObjectRegistry::Entry& entry : TObjectRegistry::GetInstance()->GetEntries()) {
        names.push_back(entry.typeName);
    }
    return names;
}

TEST(TObjectRegistry, HoldsTheEighteenTypesInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "TPanel",           "TScrollPanel", "TImage",      "TPackedImage", "TTiledImage", "TSpriteAni",
        "TParticleEmitter", "TText",        "TFlyingText", "TMessage",     "TCursor",     "TButton",
        "TCheckBox",        "TSlider",      "TEdit",       "TSound",       "TMusic",      "TVideo",
    };
    EXPECT_EQ(TypeNames(), expected);
    // Appends the three test types after the built-in ones; no journal is passed.
    testing::RegisterTestTObjectTypes(nullptr);
    std::vector<std::string> withTestTypes = expected;
    withTestTypes.insert(withTestTypes.end(),
                         {testing::kTestObjectType, testing::kTestControlType, testing::kTestContainerType});
    EXPECT_EQ(TypeNames(), withTestTypes);
}

TEST(TObjectRegistry, NamesAreComparedExactly) {
    testing::RegisterTestTObjectTypes(nullptr);
    const TObjectRegistry& registry = *TObjectRegistry::GetInstance();
    const TObjectFactory* factory = registry.FindFactory("TTestObject");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetTypeName(), "TTestObject");
    EXPECT_EQ(registry.FindFactory("TTestObject"), factory);
    // "Timage" is no type.
    for (const char* name : {"TtestObject", "TTestObjects", "TTestObject ", "", "TTest", "Timage"}) {
        EXPECT_EQ(registry.FindFactory(name), nullptr) << name;
    }
}

// A factory added under a name that is already registered does not replace the first one.
TEST(TObjectRegistry, TheFirstEntryOfANameWins) {
    const auto make = [](Screen&, const RefCounterPtr<SettingsNode>&, TParentObjectLink*, ProgressInfo&) {
        return RefCounterPtr<TObjectBase>();
    };
    TObjectRegistry& registry = *TObjectRegistry::GetInstance();
    auto first = std::make_unique<testing::FunctionTObjectFactory>("TTwice", make);
    // The address is kept before the move, because std::move leaves the unique_ptr empty.
    const TObjectFactory* firstAddress = first.get();
    registry.AddFactory(std::move(first));
    registry.AddFactory(std::make_unique<testing::FunctionTObjectFactory>("TTwice", make));
    EXPECT_EQ(registry.FindFactory("TTwice"), firstAddress);
}

}  // namespace
}  // namespace kol
