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
    registry.Register(nullptr);
    registry.Register(second);
    registry.Register(other);

    struct Case {
        const char* name;
        ScreenStylerFactory* expected;
    };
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
    factory.Reset();
    EXPECT_EQ(ScreenStylerRegistry::GetInstance()->Find("Kept").Get(), address);
}

}  // namespace
}  // namespace kol
