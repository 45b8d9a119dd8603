/*
 * Tests WeakRefPtr against RefCounter objects: a weak pointer yields the object through Lock while
 * a strong reference lives, adds no reference of its own, and yields null once the last strong
 * reference goes, even to a Lock made inside the object's own destructor. Watched records each
 * destruction through a caller's counter and, when given a flag, writes into it whether its self
 * pointer could still be locked.
 */
#include "engine/core/base/WeakRefPtr.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

// Counts its destructions and, while it goes, tries a weak pointer to itself.
class Watched : public RefCounter {
public:
    explicit Watched(int* destroyed, bool* lockedWhileGoing = nullptr)
        : destroyed_(destroyed), lockedWhileGoing_(lockedWhileGoing) {}
    ~Watched() override {
        ++*destroyed_;
        if (lockedWhileGoing_ != nullptr) {
            *lockedWhileGoing_ = self.Lock() != nullptr;
        }
    }

    WeakRefPtr<Watched> self;

private:
    int* destroyed_;
    bool* lockedWhileGoing_;
};

TEST(WeakRefPtrTest, HandsOutTheObjectWhileItLivesWithoutKeepingIt) {
    int destroyed = 0;
    RefCounterPtr<Watched> held = MakeRef<Watched>(&destroyed);
    const WeakRefPtr<Watched> weak(held);
    // One strong reference only: making the weak pointer left the count at 1.
    EXPECT_EQ(held->GetRefCount(), 1);

    {
        const RefCounterPtr<Watched> locked = weak.Lock();
        EXPECT_EQ(locked.Get(), held.Get());
        // The lock adds a strong reference, which is given back when the block ends.
        EXPECT_EQ(held->GetRefCount(), 2);
    }
    EXPECT_FALSE(weak.IsExpired());

    held.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(weak.IsExpired());
    EXPECT_EQ(weak.Lock(), nullptr);
}

TEST(WeakRefPtrTest, AnObjectOnItsWayOutIsNotHandedOutAgain) {
    int destroyed = 0;
    // Starts true so that only a false written by the destructor passes the check below.
    bool lockedWhileGoing = true;
    RefCounterPtr<Watched> held = MakeRef<Watched>(&destroyed, &lockedWhileGoing);
    // The object holds a weak pointer to itself; since that adds no count, the Reset below still
    // destroys it.
    held->self = WeakRefPtr<Watched>(held);
    held.Reset();
    // The destructor's own Lock finds an object that can no longer be kept.
    EXPECT_FALSE(lockedWhileGoing);
    EXPECT_EQ(destroyed, 1);
}

TEST(WeakRefPtrTest, EmptyAndNullPointersAreExpired) {
    const WeakRefPtr<Watched> empty;
    const WeakRefPtr<Watched> ofNull{RefCounterPtr<Watched>()};
    EXPECT_TRUE(empty.IsExpired());
    EXPECT_EQ(empty.Lock(), nullptr);
    EXPECT_TRUE(ofNull.IsExpired());
    EXPECT_EQ(ofNull.Lock(), nullptr);
}

TEST(WeakRefPtrTest, SeveralWeakPointersShareOneFlagAndOutliveTheObject) {
    int destroyed = 0;
    RefCounterPtr<Watched> held = MakeRef<Watched>(&destroyed);
    const WeakRefPtr<Watched> first(held);
    const WeakRefPtr<Watched> second(held);
    WeakRefPtr<Watched> copy = second;
    held.Reset();
    EXPECT_EQ(destroyed, 1);
    for (const WeakRefPtr<Watched>* weak :
         {&first, &second, static_cast<const WeakRefPtr<Watched>*>(&copy)}) {
        EXPECT_EQ(weak->Lock(), nullptr);
    }
}

}  // namespace
}  // namespace kol
