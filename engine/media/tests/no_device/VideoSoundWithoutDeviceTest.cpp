/*
 * Tests that the video AudioRenderer keeps working without an output device. It reports no device
 * and source 0, accepts play, queue, volume and pause calls, and reports success while dropping
 * the audio.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/media/AudioRenderer.h"

namespace kol {
namespace {

// Chosen before the first sound: OpenAL Soft reads its drivers once.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0;

TEST(VideoSoundWithoutDeviceTest, BlocksAreAcceptedAndDropped) {
    ASSERT_TRUE(kNoDriver);
    testing::CapturingLogBackend log;
    const RefCounterPtr<AudioRenderer> renderer =
        MakeRef<AudioRenderer>(impl::AudioFormat{2, 44100, 16, 88200});
    EXPECT_FALSE(renderer->HasDevice());
    EXPECT_EQ(renderer->GetSource(), 0u);
    const std::vector<int16_t> values(882);
    // Play and QueueAudio still return true, so a caller's playback loop goes on without a device.
    EXPECT_TRUE(renderer->Play());
    EXPECT_TRUE(renderer->QueueAudio(values.data(), 882, 5.0, 0.0));
    renderer->SetFixedVolume(0.5f);
    renderer->Pause();
}

}  // namespace
}  // namespace kol
