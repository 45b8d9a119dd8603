#include "engine/core/base/testing/GlobalStateReset.h"

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"

namespace kol::testing {

// The hooks go first, so that no singleton's destructor reaches an answer the
// test has left installed.
void GlobalStateReset::OnTestEnd(const ::testing::TestInfo&) {
    UninstallAllHooks();
    ResetFrameworkSingletons();
    SeedRandom(RandomGenerator::kStartSeed);
}

}  // namespace kol::testing
