/*
 * Checks RefCounter, a reference count kept inside the object, and RefCounterPtr, which owns one
 * reference and releases it when it is reset, reassigned or destroyed. Tracked adds to an outside
 * counter when it is destroyed, so each test can read how many objects went. BothInterfaces has
 * two RefCounter bases and shows that one count is shared through both. The tests cover the last
 * release, calls made from a destructor, self and chained assignment, MakeRef, null pointers,
 * DestroyRefCounterPtrVector and use from several threads.
 */
#include "engine/core/base/RefCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <type_traits>

namespace kol {
namespace {

// Counts its destructions.
class Tracked : public RefCounter {
public:
    explicit Tracked(int* destroyed) : destroyed_(destroyed) {}
    ~Tracked() override { ++*destroyed_; }

    // Lets one Tracked keep another alive, for the assignment test below.
    RefCounterPtr<Tracked> parent;

private:
    int* destroyed_;
};

// Two interfaces that both carry the count, and one class implementing both.
class FirstInterface : public RefCounter {};
class SecondInterface : public RefCounter {};
class BothInterfaces : public FirstInterface, public SecondInterface {
public:
    explicit BothInterfaces(int* destroyed) : destroyed_(destroyed) {}
    ~BothInterfaces() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// An address becomes an owner only where the code says so: no implicit
// conversion and no assignment from a raw pointer.
static_assert(!std::is_convertible_v<Tracked*, RefCounterPtr<Tracked>>);
static_assert(!std::is_assignable_v<RefCounterPtr<Tracked>&, Tracked*>);
static_assert(std::is_constructible_v<RefCounterPtr<Tracked>, Tracked*>);

TEST(RefCounter, LastReleaseDestroysExactlyOnce) {
    int destroyed = 0;
    {
        RefCounterPtr<Tracked> first(new Tracked(&destroyed));
        RefCounterPtr<Tracked> second = first;
        EXPECT_EQ(first->GetRefCount(), 2);
        // Reset drops one reference, but the copy still holds the object, so nothing is destroyed
        // until the block ends.
        first.Reset();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCounter, CountCallsFromTheDestructorReturnZeroAndDoNotDestroyAgain) {
    int destroyed = 0;
    int32_t releaseResult = -1;
    int32_t addRefResult = -1;
    {
        // Calls its own count operations while it is being destroyed.
        struct Reporting : Tracked {
            Reporting(int* d, int32_t* r, int32_t* a) : Tracked(d), r_(r), a_(a) {}
            ~Reporting() override {
                *r_ = Release();
                *a_ = AddRef();
            }
            int32_t* r_;
            int32_t* a_;
        };
        RefCounterPtr<Tracked> holder(new Reporting(&destroyed, &releaseResult, &addRefResult));
    }
    EXPECT_EQ(destroyed, 1);
    // Once destruction has begun, Release and AddRef both return 0, and the destructor runs only
    // once.
    EXPECT_EQ(releaseResult, 0);
    EXPECT_EQ(addRefResult, 0);
}

TEST(RefCounter, ObjectNeverHeldIsNotDeletedByCounting) {
    int destroyed = 0;
    Tracked onStack(&destroyed);
    // A new object starts at 0, and AddRef raises it to 1; nothing releases it, so counting never
    // deletes this stack object.
    EXPECT_EQ(onStack.GetRefCount(), 0);
    EXPECT_EQ(onStack.AddRef(), 1);
    EXPECT_EQ(onStack.GetRefCount(), 1);
}

TEST(RefCounterPtr, SelfAssignmentKeepsTheCount) {
    int destroyed = 0;
    RefCounterPtr<Tracked> pointer(new Tracked(&destroyed));
    RefCounterPtr<Tracked>& alias = pointer;
    pointer = alias;
    // The temporary adds a reference to the same object before the assignment drops the old one,
    // so the count returns to 1 and the object survives.
    pointer = RefCounterPtr<Tracked>(pointer.Get());
    EXPECT_EQ(pointer->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefCounterPtr, AssigningAnObjectKeptAliveOnlyByTheOldOneIsSafe) {
    int destroyed = 0;
    RefCounterPtr<Tracked> pointer(new Tracked(&destroyed));
    pointer->parent = MakeRef<Tracked>(&destroyed);
    Tracked* parent = pointer->parent.Get();

    // The parent's count is 1, held only by the child. The new reference is taken first, raising
    // it to 2; releasing the child then destroys it and drops the parent to 1. In the other order
    // the parent would be deleted before it was held.
    pointer = pointer->parent;  // the child goes, and with it its reference to the parent

    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(pointer.Get(), parent);
    EXPECT_EQ(pointer->GetRefCount(), 1);
}

TEST(RefCounterPtr, MakeRefHoldsTheOnlyReferenceUntilTheLastPointerGoes) {
    int destroyed = 0;
    RefCounterPtr<Tracked> made = MakeRef<Tracked>(&destroyed);
    EXPECT_EQ(made->GetRefCount(), 1);
    // MakeRef of the derived class converts to a pointer to one of its interfaces and still counts
    // 1.
    RefCounterPtr<FirstInterface> viaInterface = MakeRef<BothInterfaces>(&destroyed);
    EXPECT_EQ(viaInterface->GetRefCount(), 1);

    RefCounterPtr<Tracked> copy = made;
    made.Reset();
    EXPECT_EQ(destroyed, 0);
    copy.Reset();
    EXPECT_EQ(destroyed, 1);
    viaInterface.Reset();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefCounterPtr, NullPointersDoNothing) {
    RefCounterPtr<Tracked> empty;
    empty.Reset();
    RefCounterPtr<Tracked> other = empty;
    empty = other;
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(static_cast<bool>(other));
}

TEST(RefCounterPtr, InterfacesShareOneCount) {
    int destroyed = 0;
    auto* object = new BothInterfaces(&destroyed);
    RefCounterPtr<FirstInterface> first(object);
    RefCounterPtr<SecondInterface> second(object);
    // Two pointers through different bases raise one shared count to 2, and only the second Reset
    // destroys the object.
    EXPECT_EQ(object->GetRefCount(), 2);
    first.Reset();
    EXPECT_EQ(destroyed, 0);
    second.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCounterPtr, DestroyVectorReleasesEveryElementAndFreesStorage) {
    int destroyed = 0;
    std::vector<RefCounterPtr<Tracked>> pointers;
    pointers.emplace_back(new Tracked(&destroyed));
    // A null element is allowed and is skipped.
    pointers.emplace_back(nullptr);
    pointers.emplace_back(new Tracked(&destroyed));

    DestroyRefCounterPtrVector(pointers);

    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(pointers.empty());
    // Capacity 0 shows that the storage itself was freed, not just the elements cleared.
    EXPECT_EQ(pointers.capacity(), 0u);
}

TEST(RefCounter, TwoThreadsAddingAndDroppingReferencesLeaveTheCountUnchanged) {
    int destroyed = 0;
    RefCounterPtr<Tracked> holder(new Tracked(&destroyed));
    // Captures the raw pointer while holder keeps a reference throughout, so the count never
    // reaches 0 and any lost update would leave a final count other than 1.
    auto churn = [object = holder.Get()] {
        for (int i = 0; i < 100000; ++i) {
            object->AddRef();
            object->Release();
        }
    };
    std::thread first(churn);
    std::thread second(churn);
    first.join();
    second.join();
    EXPECT_EQ(holder->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(RefCounter, TryAddRefTakesAReferenceOnlyWhileAnotherIsHeld) {
    int destroyed = 0;
    Tracked neverHeld(&destroyed);
    // At 0 there is no holder to share with, so TryAddRef refuses and the count stays 0.
    EXPECT_FALSE(neverHeld.TryAddRef());
    EXPECT_EQ(neverHeld.GetRefCount(), 0);

    RefCounterPtr<Tracked> holder(new Tracked(&destroyed));
    ASSERT_TRUE(holder->TryAddRef());
    EXPECT_EQ(holder->GetRefCount(), 2);
    // Releasing by hand undoes the reference that TryAddRef took.
    holder->Release();
    EXPECT_EQ(holder->GetRefCount(), 1);
}

TEST(RefCounter, TryAddRefFromTheDestructorDoesNotReviveTheObject) {
    int destroyed = 0;
    bool revived = true;
    {
        struct Reviving : Tracked {
            Reviving(int* d, bool* r) : Tracked(d), r_(r) {}
            ~Reviving() override { *r_ = TryAddRef(); }
            bool* r_;
        };
        RefCounterPtr<Tracked> holder(new Reviving(&destroyed, &revived));
    }
    // Inside the destructor TryAddRef fails, so the dying object is not taken again.
    EXPECT_FALSE(revived);
    EXPECT_EQ(destroyed, 1);
}

// The count is read while other threads change it, as a cache's sweep does
// while its users copy the same pointers.
TEST(RefCounter, CountIsReadWhileOtherThreadsChangeIt) {
    int destroyed = 0;
    RefCounterPtr<Tracked> holder(new Tracked(&destroyed));
    std::atomic<bool> done{false};
    std::thread copier([&holder, &done] {
        for (int i = 0; i < 20000; ++i) {
            RefCounterPtr<Tracked> copy = holder;
        }
        done = true;
    });
    int32_t lowest = 1;
    while (!done) {
        // Holder keeps one reference the whole time, so every read taken while copies come and go
        // is at least 1.
        lowest = std::min(lowest, holder->GetRefCount());
    }
    copier.join();
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(holder->GetRefCount(), 1);
}

}  // namespace
}  // namespace kol
