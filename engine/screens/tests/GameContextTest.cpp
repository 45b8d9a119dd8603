#include "engine/screens/GameContext.h"

#include <gtest/gtest.h>

#include "engine/media/Sound.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"

namespace kol {
namespace {

using testing::GameContextTestEnvironment;

// Without a "framework/GameContext" section the game starts full screen in the
// desktop's colour depth, without vertical sync or frame limit, with sound on.
TEST(GameContextDefaults, WithoutASettingsSectionTheGameStartsFullScreenUnlimitedWithSound) {
    GameContextTestEnvironment environment;
    const RefCounterPtr<GameContext> context = environment.CreateContext();
    const Window& window = *context->GetWindow();
    EXPECT_EQ(&window, environment.GetWindow().Get());
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_FALSE(context->IsFrameRateLimited());
    EXPECT_TRUE(Sound::GetInstance()->IsSoundOn());
    EXPECT_TRUE(context->IsRunning());
    EXPECT_FALSE(context->IsPaused());
}

}  // namespace
}  // namespace kol
