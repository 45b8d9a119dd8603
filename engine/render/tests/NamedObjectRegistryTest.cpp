#include "engine/render/NamedObjectRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kol {
namespace {

// A shared object that counts the live ones and says whether it is whole.
class Shared : public RefCounter {
public:
    static constexpr int kWhole = 0x5EED;

    explicit Shared(std::atomic<int>& live) : live_(live) { ++live_; }
    ~Shared() override {
        mark_ = 0;
        --live_;
    }

    bool IsWhole() const { return mark_ == kWhole; }

private:
    std::atomic<int>& live_;
    int mark_ = kWhole;
};

class Other : public RefCounter {};

class NamedObjectRegistryTest : public ::testing::Test {
protected:
    // A handle on the Shared object under the name, counting the objects made.
    void Take(std::optional<SharedNamedObject<Shared>>& handle, const std::string& name) {
        handle.emplace(registry, name, [this] {
            ++made;
            return MakeRef<Shared>(live);
        });
    }

    RefCounterPtr<NamedObjectRegistry> registry = MakeRef<NamedObjectRegistry>();
    std::atomic<int> live{0};
    std::atomic<int> made{0};
};

TEST_F(NamedObjectRegistryTest, HandlesOfOneNameShareOneObjectThatTheTableDoesNotHold) {
    std::optional<SharedNamedObject<Shared>> first;
    std::optional<SharedNamedObject<Shared>> second;
    std::optional<SharedNamedObject<Shared>> elsewhere;
    Take(first, "batch");
    Take(second, "batch");
    Take(elsewhere, "other batch");

    EXPECT_EQ(made, 2);
    EXPECT_EQ(&second->Get(), &first->Get());
    EXPECT_NE(&elsewhere->Get(), &first->Get());
    EXPECT_EQ(registry->Find<Shared>("batch"), &first->Get());
    EXPECT_EQ(first->Get().GetRefCount(), 2);  // one per handle, none for the table
}

TEST_F(NamedObjectRegistryTest, NamesAreKeptPerType) {
    std::optional<SharedNamedObject<Shared>> shared;
    Take(shared, "name");
    const SharedNamedObject<Other> other(registry, "name", [] { return MakeRef<Other>(); });

    EXPECT_EQ(registry->Find<Shared>("name"), &shared->Get());
    EXPECT_EQ(registry->Find<Other>("name"), &other.Get());
}

TEST_F(NamedObjectRegistryTest, TheLastHandleTakesTheEntryOutAndTheNextMakesANewObject) {
    std::optional<SharedNamedObject<Shared>> first;
    std::optional<SharedNamedObject<Shared>> second;
    Take(first, "batch");
    Take(second, "batch");
    first.reset();
    EXPECT_EQ(registry->Find<Shared>("batch"), &second->Get());
    second.reset();
    EXPECT_EQ(registry->Find<Shared>("batch"), nullptr);
    EXPECT_EQ(live, 0);

    Take(first, "batch");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(registry->Find<Shared>("batch"), &first->Get());
}

// The handle, not the object, holds the entry: a reference kept elsewhere
// keeps the object, but not its name.
TEST_F(NamedObjectRegistryTest, AnObjectKeptBeyondItsLastHandleIsNotFoundAgain) {
    std::optional<SharedNamedObject<Shared>> handle;
    Take(handle, "batch");
    const RefCounterPtr<Shared> kept(&handle->Get());
    handle.reset();
    EXPECT_EQ(registry->Find<Shared>("batch"), nullptr);

    Take(handle, "batch");
    EXPECT_NE(&handle->Get(), kept.Get());
    EXPECT_TRUE(kept->IsWhole());
}

TEST_F(NamedObjectRegistryTest, AFailedFactoryEntersNothing) {
    const auto failing = []() -> RefCounterPtr<Shared> { throw std::runtime_error("no device"); };
    EXPECT_THROW(SharedNamedObject<Shared>(registry, "batch", failing), std::runtime_error);
    EXPECT_EQ(registry->Find<Shared>("batch"), nullptr);

    std::optional<SharedNamedObject<Shared>> handle;
    Take(handle, "batch");
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(handle->Get().IsWhole());
}

// An object whose construction needs another shared object of the same table.
class Composite : public RefCounter {
public:
    Composite(const RefCounterPtr<NamedObjectRegistry>& registry, std::atomic<int>& live)
        : part(registry, "part", [&live] { return MakeRef<Shared>(live); }) {}

    SharedNamedObject<Shared> part;
};

TEST_F(NamedObjectRegistryTest, AFactoryMayTakeAnotherObjectOfTheSameTable) {
    {
        const SharedNamedObject<Composite> composite(registry, "composite",
                                                     [this] { return MakeRef<Composite>(registry, live); });
        EXPECT_EQ(registry->Find<Shared>("part"), &composite->part.Get());
    }
    EXPECT_EQ(registry->Find<Shared>("part"), nullptr);
    EXPECT_EQ(live, 0);
}

// Threads take and drop handles on one name, so that last releases race with
// lookups. A thread that holds a handle must always find its own object under
// the name, whole; in the end every object made has gone with its entry.
TEST_F(NamedObjectRegistryTest, LastReleasesRacingLookupsNeverShareADyingObject) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<int> strays{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, &strays] {
            std::optional<SharedNamedObject<Shared>> handle;
            for (int round = 0; round < kRounds; ++round) {
                Take(handle, "batch");
                const Shared& held = handle->Get();
                if (!held.IsWhole() || registry->Find<Shared>("batch") != &held) {
                    ++strays;
                }
                handle.reset();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(strays, 0);
    EXPECT_GT(made, 1);  // the name was emptied and filled again while threads ran
    EXPECT_EQ(live, 0);
    EXPECT_EQ(registry->Find<Shared>("batch"), nullptr);
}

}  // namespace
}  // namespace kol
