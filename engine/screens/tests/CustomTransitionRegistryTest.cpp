/*
 * Tests the process-wide registry of custom transition factories and its use by
 * CreateScreenTransition. Find returns the first factory registered under an exactly equal name,
 * and Unregister removes only that first match, so a later duplicate then becomes visible. The
 * registry holds its own reference to each factory. CreateScreenTransition hands a matching
 * factory the screen, the opening flag, the previous transition, the duration and the
 * description's settings. A name with no exact match, a factory that makes nothing, and a factory
 * that throws each give a plain ScreenTransition that still activates the screen.
 */
#include "engine/screens/CustomTransitionRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/core/base/Exception.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/screens/ScreenTransitionCreation.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/screens/tests/TransitionTestSupport.h"

namespace kol {
namespace {

// A factory that remembers what it was asked for and answers as the test says.
class ScriptedFactory : public CustomTransitionFactory {
public:
    enum class Answer { Fade, Nothing, Throw };

    explicit ScriptedFactory(std::string name, Answer answer = Answer::Fade)
        : name_(std::move(name)), answer_(answer) {}

    std::string GetName() const override { return name_; }
    void CreateTransition(const RefCounterPtr<Screen>& screen, bool opening,
                          const RefCounterPtr<ScreenTransition>& previous, float duration,
                          const RefCounterPtr<SettingsNode>& settings,
                          RefCounterPtr<ScreenTransition>& out) override {
        // Every field is written before the answer is acted on, so a throwing factory still shows
        // what it was asked.
        ++calls;
        askedPrevious = previous.Get();
        askedDuration = duration;
        askedSettings = settings;
        // Throw raises before out is touched; Nothing returns with out as the caller passed it.
        if (answer_ == Answer::Throw) {
            ThrowException(std::string("No curtain today."));
        }
        if (answer_ == Answer::Fade) {
            out = MakeRef<ScreenTransitionFade>(screen, opening, duration);
        }
    }

    int calls = 0;
    // Not held: the registry outlives the test's screens.
    const ScreenTransition* askedPrevious = nullptr;
    float askedDuration = -1;
    RefCounterPtr<SettingsNode> askedSettings;

private:
    std::string name_;
    Answer answer_;
};

TEST(CustomTransitionRegistryTest, FindsTheFirstFactoryOfExactlyTheName) {
    CustomTransitionRegistry& registry = *CustomTransitionRegistry::GetInstance();
    const auto first = MakeRef<ScriptedFactory>("Curtain");
    const auto second = MakeRef<ScriptedFactory>("Curtain");
    const auto other = MakeRef<ScriptedFactory>("Iris");
    // The registration order puts a second "Curtain" after "Iris", so Find must return first
    // rather than the latest.
    registry.Register(first);
    registry.Register(other);
    registry.Register(second);
    EXPECT_EQ(registry.Find("Curtain").Get(), first.Get());
    EXPECT_EQ(registry.Find("Iris").Get(), other.Get());
    // Matching is exact: a different case, a trailing space and the empty string each find
    // nothing.
    EXPECT_EQ(registry.Find("curtain"), nullptr);
    EXPECT_EQ(registry.Find("CURTAIN"), nullptr);
    EXPECT_EQ(registry.Find("Curtain "), nullptr);
    EXPECT_EQ(registry.Find(""), nullptr);

    // An Unregister with the wrong case removes nothing, so first is still found.
    registry.Unregister("curtain");
    EXPECT_EQ(registry.Find("Curtain").Get(), first.Get());
    // Only the first match goes, which makes the duplicate registered third the one Find returns.
    registry.Unregister("Curtain");
    EXPECT_EQ(registry.Find("Curtain").Get(), second.Get());
    registry.Unregister("Curtain");
    EXPECT_EQ(registry.Find("Curtain"), nullptr);
    EXPECT_EQ(registry.Find("Iris").Get(), other.Get());
}

TEST(CustomTransitionRegistryTest, KeepsItsFactoriesAlive) {
    auto factory = MakeRef<ScriptedFactory>("Curtain");
    CustomTransitionRegistry::GetInstance()->Register(factory);
    ScriptedFactory* registered = factory.Get();
    // Dropping the test's reference leaves only the registry's, so the raw pointer below is still
    // a live object.
    factory.Reset();
    ASSERT_EQ(CustomTransitionRegistry::GetInstance()->Find("Curtain").Get(), registered);
    EXPECT_EQ(registered->GetName(), "Curtain");
}

class CustomTransitionTest : public testing::TransitionTest {
protected:
    void SetUp() override {
        MakeContext();
        screen_ = MakeScreen("A");
    }

    // A description as a screen's settings give it: "<CloseTransition><Type>name</Type>...".
    static ScreenTransitionDescription Describe(const std::string& typeName) {
        // The 0.4 duration is checked at the factory as askedDuration.
        ScreenTransitionDescription description = testing::DescribeTransition(typeName, 0.4f);
        // The settings hold one parsed node with Folds set to 3, which the factory must read back
        // through GetInt.
        description.settings = MakeRef<SettingsNode>(std::vector<RefCounterPtr<XmlNode>>{testing::ParseXml(
                                                         "<Transition><Folds>3</Folds></Transition>")},
                                                     nullptr);
        return description;
    }

    RefCounterPtr<testing::TracedScreen> screen_;
};

TEST_F(CustomTransitionTest, TheFactoryOfExactlyTheTypeNameMakesTheTransition) {
    const auto factory = MakeRef<ScriptedFactory>("Curtain");
    CustomTransitionRegistry::GetInstance()->Register(factory);
    // A plain opening transition serves as the previous one, so the factory's askedPrevious can be
    // compared with it.
    const RefCounterPtr<ScreenTransition> previous = MakeRef<ScreenTransition>(screen_, true);

    const RefCounterPtr<ScreenTransition> made =
        CreateScreenTransition(screen_, Describe("Curtain"), false, previous);
    ASSERT_EQ(factory->calls, 1);
    const ScreenTransition& transition = *made;
    EXPECT_EQ(typeid(transition), typeid(ScreenTransitionFade));
    EXPECT_FALSE(made->IsOpening());
    EXPECT_EQ(&made->GetScreen(), screen_.Get());
    EXPECT_EQ(factory->askedPrevious, previous.Get());
    EXPECT_EQ(factory->askedDuration, 0.4f);
    ASSERT_TRUE(factory->askedSettings);
    EXPECT_EQ(factory->askedSettings->GetInt("Folds", 0), 3);

    const RefCounterPtr<ScreenTransition> otherCase =
        CreateScreenTransition(screen_, Describe("curtain"), false, nullptr);
    EXPECT_EQ(factory->calls, 1);
    const ScreenTransition& instant = *otherCase;
    EXPECT_EQ(typeid(instant), typeid(ScreenTransition));
}

// A factory that makes nothing or throws leaves the screen an instant
// transition, which still opens it.
TEST_F(CustomTransitionTest, AFactoryThatFailsGivesAnInstantTransition) {
    // Each answer gets its own factory. Unregistering it after the call keeps the next iteration's
    // factory the one that is found.
    for (const auto answer : {ScriptedFactory::Answer::Nothing, ScriptedFactory::Answer::Throw}) {
        const auto factory = MakeRef<ScriptedFactory>("Curtain", answer);
        CustomTransitionRegistry::GetInstance()->Register(factory);
        const RefCounterPtr<ScreenTransition> made =
            CreateScreenTransition(screen_, Describe("Curtain"), true, nullptr);
        CustomTransitionRegistry::GetInstance()->Unregister("Curtain");
        EXPECT_EQ(factory->calls, 1);
        ASSERT_TRUE(made);
        const ScreenTransition& transition = *made;
        EXPECT_EQ(typeid(transition), typeid(ScreenTransition));
        EXPECT_TRUE(made->IsOpening());
        // The screen is deactivated first, so IsActive afterwards shows that the instant
        // transition's Update, after 0.1 of clock time, activated it.
        screen_->SetActive(false);
        AdvanceClocks(0.1f);
        made->Update();
        EXPECT_TRUE(screen_->IsActive());
    }
}

}  // namespace
}  // namespace kol
