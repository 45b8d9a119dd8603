/*
 * Tests the process-wide ScreenStylerRegistry through its singleton. The first factory registered
 * under a name is kept, a null registration leaves lookups alone, lookups and unregistering match
 * the name exactly, and the registry holds its own reference to each factory. Because the registry
 * is shared, factories registered here stay registered for later tests. Each test therefore uses
 * names no other test uses, and the last one unregisters its own.
 */
#include "engine/screens/ScreenStyler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kol {
namespace {

class NamedFactory : public ScreenStylerFactory {
public:
    explicit NamedFactory(std::string name) : name_(std::move(name)) {}

    std::string GetName() const override { return name_; }
    // Never fills the styler; only the name matters to these tests.
    void CreateStyler(Screen& /*screen*/, RefCounterPtr<ScreenStyler>& /*out*/) override {}

private:
    std::string name_;
};

TEST(ScreenStylerRegistry, TheFirstFactoryOfANameStaysAndLookupsCompareLetterCase) {
    ScreenStylerRegistry& registry = *ScreenStylerRegistry::GetInstance();
    const auto first = MakeRef<NamedFactory>("BackgroundStyler");
    const auto second = MakeRef<NamedFactory>("BackgroundStyler");
    const auto other = MakeRef<NamedFactory>("FrameStyler");
    registry.Register(first);
    // A null registration between the two of one name must not disturb either lookup.
    registry.Register(nullptr);
    registry.Register(second);
    registry.Register(other);

    struct Case {
        const char* name;
        ScreenStylerFactory* expected;
    };
    // Lookups that differ only in letter case, a prefix and the empty name all find nothing.
    const Case cases[] = {
        {"BackgroundStyler", first.Get()}, {"FrameStyler", other.Get()}, {"backgroundstyler", nullptr},
        {"BACKGROUNDSTYLER", nullptr},     {"Background", nullptr},      {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.Find(c.name).Get(), c.expected) << c.name;
    }
}

TEST(ScreenStylerRegistry, TheRegistryKeepsItsFactoriesAlive) {
    auto factory = MakeRef<NamedFactory>("Kept");
    const NamedFactory* address = factory.Get();
    ScreenStylerRegistry::GetInstance()->Register(factory);
    // Once the local reference is gone, only the registry's reference keeps the factory alive at
    // the same address.
    factory.Reset();
    EXPECT_EQ(ScreenStylerRegistry::GetInstance()->Find("Kept").Get(), address);
}

// A game that ends takes its factories back; the next game's factory of the
// same name then takes the place instead of being refused as a second one.
TEST(ScreenStylerRegistry, UnregisteringDropsOnlyTheNamedFactoryAndFreesTheName) {
    ScreenStylerRegistry& registry = *ScreenStylerRegistry::GetInstance();
    const auto firstGame = MakeRef<NamedFactory>("GameFrame");
    const auto other = MakeRef<NamedFactory>("GameHeader");
    registry.Register(firstGame);
    registry.Register(other);

    // None of these three names match exactly, so GameFrame is still found afterwards.
    registry.Unregister("gameframe");
    registry.Unregister("Unknown");
    registry.Unregister("");
    EXPECT_EQ(registry.Find("GameFrame").Get(), firstGame.Get());

    registry.Unregister("GameFrame");
    EXPECT_FALSE(registry.Find("GameFrame"));
    EXPECT_EQ(registry.Find("GameHeader").Get(), other.Get());
    // Only one reference is left: the registry let go of the factory.
    EXPECT_EQ(firstGame->GetRefCount(), 1);

    const auto secondGame = MakeRef<NamedFactory>("GameFrame");
    registry.Register(secondGame);
    EXPECT_EQ(registry.Find("GameFrame").Get(), secondGame.Get());
    registry.Unregister("GameFrame");
    registry.Unregister("GameHeader");
    EXPECT_FALSE(registry.Find("GameHeader"));
}

}  // namespace
}  // namespace kol
