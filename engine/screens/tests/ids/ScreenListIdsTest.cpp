/*
 * Checks that screen list ids come from one counter for the whole process rather than one counter
 * per list.
 */
#include <gtest/gtest.h>

#include "engine/screens/CompositeScreen.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol {
namespace {

// Alone in its program: the first id of the process.
TEST(ScreenListIds, TheFirstIdOfTheProcessIsOne) {
    testing::GameContextTestEnvironment environment;
    const RefCounterPtr<GameContext> context = environment.CreateContext();
    const RefCounterPtr<CompositeScreen> first = MakeRef<CompositeScreen>(context);
    const RefCounterPtr<CompositeScreen> second = MakeRef<CompositeScreen>(context);
    // The second composite's list is added to first, so it gets id 1, and the first composite's
    // list then gets 2.
    EXPECT_EQ(second->GetScreenList().Add(MakeRef<Screen>(context)), 1);
    EXPECT_EQ(first->GetScreenList().Add(MakeRef<Screen>(context)), 2);
}

}  // namespace
}  // namespace kol
