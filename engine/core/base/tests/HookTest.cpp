/*
 * Checks Hook, which returns the installed object or else the null object it was built with, and
 * ScopedHook, which installs for one scope and then restores whatever was there. The two hooks at
 * namespace scope are shared by all tests, so each test ends with them uninstalled. The last test
 * drives GlobalStateReset's end-of-test step and checks that it clears hooks, destroys framework
 * singletons and restarts the random generator.
 */
#include "engine/core/base/Hook.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/GlobalStateReset.h"

namespace kol {
namespace {

class Answer {
public:
    virtual ~Answer() = default;
    virtual std::string Say() const = 0;
};

class FixedAnswer : public Answer {
public:
    explicit FixedAnswer(std::string text) : text_(std::move(text)) {}
    std::string Say() const override { return text_; }

private:
    std::string text_;
};

class Counter {
public:
    virtual ~Counter() = default;
    virtual int Count() { return ++count_; }

private:
    int count_ = 0;
};

// As the engine declares its hooks: at namespace scope, ready before any
// other static object.
const FixedAnswer nullAnswer("null");
// constinit makes the compiler reject this unless the hook is constant-initialized; that needs
// only the address of nullAnswer, not its constructed value.
constinit Hook<const Answer> answerHook(nullAnswer);
Counter nullCounter;
constinit Hook<Counter> counterHook(nullCounter);

TEST(Hook, AnswersTheNullAnswerUntilAnAnswerIsInstalledAndAfterItIsUninstalled) {
    EXPECT_FALSE(answerHook.IsInstalled());
    EXPECT_EQ(answerHook.Get().Say(), "null");

    const FixedAnswer first("first");
    const FixedAnswer second("second");
    answerHook.Install(first);
    EXPECT_TRUE(answerHook.IsInstalled());
    EXPECT_EQ(answerHook.Get().Say(), "first");
    // A second install replaces the first rather than stacking on it, so one Uninstall returns to
    // the null answer.
    answerHook.Install(second);
    EXPECT_EQ(answerHook.Get().Say(), "second");

    answerHook.Uninstall();
    EXPECT_FALSE(answerHook.IsInstalled());
    // Compares addresses, so the hook returns the very null object it was built with.
    EXPECT_EQ(&answerHook.Get(), &nullAnswer);
}

TEST(Hook, AnAnswerThatGoesTakesOutOnlyItself) {
    const FixedAnswer leaving("leaving");
    const FixedAnswer staying("staying");
    answerHook.Install(staying);
    // Has no effect because leaving is not the current answer.
    answerHook.UninstallIfCurrent(leaving);
    EXPECT_EQ(answerHook.Get().Say(), "staying");

    answerHook.UninstallIfCurrent(staying);
    EXPECT_FALSE(answerHook.IsInstalled());
}

TEST(Hook, AnAnswerOfANonConstInterfaceIsChangedThroughTheHook) {
    Counter counter;
    counterHook.Install(counter);
    counterHook.Get().Count();
    // Both calls reach the installed counter, so its count is 2 and nullCounter is untouched.
    EXPECT_EQ(counterHook.Get().Count(), 2);
    counterHook.Uninstall();
    EXPECT_EQ(&counterHook.Get(), &nullCounter);
}

TEST(ScopedHook, PutsBackTheAnswerInstalledBeforeItEvenWhenThatWasNone) {
    const FixedAnswer outer("outer");
    const FixedAnswer inner("inner");
    {
        ScopedHook outerScope(answerHook, outer);
        {
            ScopedHook innerScope(answerHook, inner);
            EXPECT_EQ(answerHook.Get().Say(), "inner");
        }
        EXPECT_EQ(answerHook.Get().Say(), "outer");
    }
    // Nothing was installed before the outer scope, so leaving it restores the not-installed state
    // rather than keeping outer.
    EXPECT_FALSE(answerHook.IsInstalled());
}

TEST(Hook, UninstallingAllHooksReachesEveryInstalledOne) {
    const FixedAnswer answer("answer");
    Counter counter;
    answerHook.Install(answer);
    counterHook.Install(counter);

    UninstallAllHooks();
    EXPECT_FALSE(answerHook.IsInstalled());
    EXPECT_FALSE(counterHook.IsInstalled());
    // A hook installed again afterwards is reached again.
    answerHook.Install(answer);
    UninstallAllHooks();
    EXPECT_FALSE(answerHook.IsInstalled());
}

class Service : public FrameworkSingleton {
public:
    ~Service() override { ++destroyed; }
    static inline int destroyed = 0;
};

TEST(GlobalStateReset, AfterATestTheHooksAreEmptyTheSingletonsGoneAndTheGeneratorAtItsStart) {
    const FixedAnswer answer("answer");
    answerHook.Install(answer);
    GetFrameworkSingleton<Service>();
    // Zeroed after the Get, so only the destruction done by the reset is counted.
    Service::destroyed = 0;
    SeedRandom(77);
    // Advances the process-wide generator, so the check below shows that the reset really reseeded
    // it.
    Random();
    RandomGenerator local(5);
    GetRandomGeneratorHook().Install(local);

    testing::GlobalStateReset reset;
    // Runs the end-of-test step directly, with this test's own info, while the locals installed
    // above are still alive.
    reset.OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());

    EXPECT_FALSE(answerHook.IsInstalled());
    EXPECT_FALSE(GetRandomGeneratorHook().IsInstalled());
    EXPECT_EQ(Service::destroyed, 1);
    RandomGenerator fresh;
    // After the reset, Random() follows the sequence of a default-constructed generator and no
    // longer uses the local one that was hooked in.
    EXPECT_EQ(Random(), fresh.Next());
    EXPECT_EQ(Random(), fresh.Next());
}

}  // namespace
}  // namespace kol
