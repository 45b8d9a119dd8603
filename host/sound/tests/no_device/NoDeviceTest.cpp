#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sound/Engine.h"

namespace host::sound {
namespace {

// OpenAL Soft reads its drivers once per process: before the first test, name
// one that does not exist, so that no output device opens.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0;

TEST(NoDeviceTest, NeitherDeviceNorEngineIsMade) {
    ASSERT_TRUE(kNoDriver);
    EXPECT_EQ(Device::Acquire(), nullptr);
    EXPECT_EQ(Engine::Create(3, 0x3D, nullptr, "1.4.0"), nullptr);
}

}  // namespace
}  // namespace host::sound
