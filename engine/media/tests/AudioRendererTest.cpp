/*
 * Tests of AudioRenderer, the OpenAL source that plays a video's sound. Each test queues blocks of
 * silent 16-bit values, giving each block its start time and the current video time. It then reads
 * the source's state, offset, gain and buffer counts straight from OpenAL rather than through the
 * renderer. QueueAudio returns false when a block must wait and the caller keeps it. It returns
 * true when the block was consumed, whether queued or dropped.
 */
#include "engine/media/AudioRenderer.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/media/Sound.h"

namespace kol {
namespace {

// 8000 Hz mono: a block of 400 values lasts 0.05 s.
constexpr impl::AudioFormat kFormat{1, 8000, 16, 8000};
constexpr uint32_t kBlockValues = 400;
constexpr double kBlockSeconds = 0.05;

// Asks OpenAL for the source parameter directly, so the test sees the real source and not the
// renderer's idea of it.
int SourceInt(const AudioRenderer& renderer, ALenum parameter) {
    ALint value = 0;
    alGetSourcei(renderer.GetSource(), parameter, &value);
    return value;
}

float SourceFloat(const AudioRenderer& renderer, ALenum parameter) {
    ALfloat value = 0;
    alGetSourcef(renderer.GetSource(), parameter, &value);
    return value;
}

// Waits (at most two seconds) until the source has played a buffer.
bool WaitForProcessedBuffer(const AudioRenderer& renderer) {
    // 200 polls of 10 ms give the two-second cap. The loop stops early once any buffer is
    // processed.
    for (int i = 0; i < 200 && SourceInt(renderer, AL_BUFFERS_PROCESSED) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks again after the loop, so a timeout yields false.
    return SourceInt(renderer, AL_BUFFERS_PROCESSED) > 0;
}

TEST(AudioRendererTest, SampleFormatsFollowChannelsAndDepth) {
    EXPECT_EQ(AudioRenderer::GetSampleFormat(1, 8), 0x1100);
    EXPECT_EQ(AudioRenderer::GetSampleFormat(1, 16), 0x1101);
    EXPECT_EQ(AudioRenderer::GetSampleFormat(2, 8), 0x1102);
    EXPECT_EQ(AudioRenderer::GetSampleFormat(2, 16), 0x1103);
    // More than two channels get the same format as two; depths other than 8 and 16 get 0.
    EXPECT_EQ(AudioRenderer::GetSampleFormat(3, 16), 0x1103);
    EXPECT_EQ(AudioRenderer::GetSampleFormat(1, 24), 0);
    EXPECT_EQ(AudioRenderer::GetSampleFormat(2, 32), 0);
    const RefCounterPtr<AudioRenderer> renderer =
        MakeRef<AudioRenderer>(impl::AudioFormat{1, 8000, 24, 8000});
    EXPECT_FALSE(renderer->HasDevice()) << "an unknown depth plays silent";
}

TEST(AudioRendererTest, TheFirstBlockStartsWhereTheVideoIs) {
    const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
    ASSERT_TRUE(renderer->HasDevice());
    ASSERT_TRUE(renderer->Play());
    // The capacity is 8000 values, one second at 8000 Hz.
    const std::vector<int16_t> values(kFormat.capacity);
    // The block starts at 1.0 and the video is at 1.25, so 0.25 s of the block is already past.
    // Playback therefore starts 0.25 s into the buffer, which the offset check allows within 0.05.
    ASSERT_TRUE(renderer->QueueAudio(values.data(), kFormat.capacity, 1.0, 1.25));
    EXPECT_EQ(SourceInt(*renderer, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_NEAR(SourceFloat(*renderer, AL_SEC_OFFSET), 0.25, 0.05);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(AudioRendererTest, LateBlocksAreDroppedFutureOnesWaitAndBothBuffersKeepCirculating) {
    const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
    ASSERT_TRUE(renderer->HasDevice());
    const std::vector<int16_t> values(kBlockValues);
    ASSERT_TRUE(renderer->Play());
    // Nothing queued: a block that starts later must wait; one that is over is dropped.
    EXPECT_FALSE(renderer->QueueAudio(values.data(), kBlockValues, 0.5, 0.0));
    // This block covers 0 to 0.05 and the video is at 0.2, so it is over. It is dropped but still
    // reported as handled.
    EXPECT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, 0.0, 0.2));
    EXPECT_EQ(SourceInt(*renderer, AL_BUFFERS_QUEUED), 0);

    double blockTime = 0.0;
    for (int round = 0; round < 4; ++round) {
        // Two blocks in play, then late blocks while a played buffer waits in the source.
        while (SourceInt(*renderer, AL_BUFFERS_QUEUED) < 2) {
            // Each block starts exactly where the video is, and block time advances by 0.05 s, one
            // block's length.
            ASSERT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, blockTime, blockTime));
            blockTime += kBlockSeconds;
        }
        // Waiting for one buffer to finish playing gives the renderer a buffer it could reuse.
        ASSERT_TRUE(WaitForProcessedBuffer(*renderer));
        // The video is a second past these blocks, so they are dropped even though a processed
        // buffer is free, and the count stays at 2.
        EXPECT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, 0.0, blockTime + 1.0));
        EXPECT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, 0.0, blockTime + 1.0));
        EXPECT_EQ(SourceInt(*renderer, AL_BUFFERS_QUEUED), 2) << "round " << round;
        // A block in the future is queued behind the one that plays.
        ASSERT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, blockTime, blockTime - 0.01));
        blockTime += kBlockSeconds;
        // The count is still 2 after taking a new block, so the processed buffer was reused rather
        // than a new one added. Four rounds show both buffers keep circulating.
        EXPECT_EQ(SourceInt(*renderer, AL_BUFFERS_QUEUED), 2);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(AudioRendererTest, NoBufferFreeMeansTheBlockWaits) {
    const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
    const std::vector<int16_t> values(kFormat.capacity);
    // Not playing: the two buffers stay queued and unplayed.
    ASSERT_TRUE(renderer->QueueAudio(values.data(), kFormat.capacity, 0.0, 0.0));
    ASSERT_TRUE(renderer->QueueAudio(values.data(), kFormat.capacity, 1.0, 0.0));
    // Both buffers are queued and none is processed while the source is stopped, so the third
    // block waits regardless of its time.
    EXPECT_FALSE(renderer->QueueAudio(values.data(), kFormat.capacity, 2.0, 0.0));
    EXPECT_NE(SourceInt(*renderer, AL_SOURCE_STATE), AL_PLAYING);
    // Play starts the buffers that were queued while stopped.
    ASSERT_TRUE(renderer->Play());
    EXPECT_EQ(SourceInt(*renderer, AL_SOURCE_STATE), AL_PLAYING);
    renderer->Pause();
    EXPECT_EQ(SourceInt(*renderer, AL_SOURCE_STATE), AL_PAUSED);
}

TEST(AudioRendererTest, GainFollowsTheEffectsChannelUntilFixed) {
    Sound& sound = *Sound::GetInstance();
    const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
    ASSERT_TRUE(renderer->HasDevice());
    EXPECT_FLOAT_EQ(SourceFloat(*renderer, AL_GAIN), 0.7f);
    alSourcef(renderer->GetSource(), AL_MIN_GAIN, 0.2f);
    alSourcef(renderer->GetSource(), AL_MAX_GAIN, 0.8f);
    // The effects factor is mapped into the source's gain range: 0.2 + 0.5 × (0.8 − 0.2) = 0.5.
    sound.SetChannelFactor(0, SoundChannelEffects, 0.5f);
    EXPECT_FLOAT_EQ(SourceFloat(*renderer, AL_GAIN), 0.5f) << "halfway between minimum and maximum";
    // A music channel change does not touch this source.
    sound.SetChannelFactor(0, SoundChannelMusic, 0.1f);
    EXPECT_FLOAT_EQ(SourceFloat(*renderer, AL_GAIN), 0.5f);

    // A fixed volume of 2.0 ends at the maximum gain of 0.8, and the effects change that follows
    // no longer moves it.
    renderer->SetFixedVolume(2.0f);
    EXPECT_FLOAT_EQ(SourceFloat(*renderer, AL_GAIN), 0.8f);
    sound.SetChannelFactor(0, SoundChannelEffects, 0.1f);
    EXPECT_FLOAT_EQ(SourceFloat(*renderer, AL_GAIN), 0.8f);
}

TEST(AudioRendererTest, WithSoundOffBlocksAreDroppedAndPlayDoesNothing) {
    Sound& sound = *Sound::GetInstance();
    const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
    // Sound is switched off after the renderer already exists.
    sound.SetSoundOn(false);
    const std::vector<int16_t> values(kBlockValues);
    // Play and QueueAudio still report success, but no buffer reaches the source and it never
    // starts.
    EXPECT_TRUE(renderer->Play());
    EXPECT_TRUE(renderer->QueueAudio(values.data(), kBlockValues, 5.0, 0.0));
    EXPECT_EQ(SourceInt(*renderer, AL_BUFFERS_QUEUED), 0);
    EXPECT_NE(SourceInt(*renderer, AL_SOURCE_STATE), AL_PLAYING);
}

TEST(AudioRendererTest, OutputsLeaveNoSourceBehind) {
    std::vector<ALuint> sources;
    const std::vector<int16_t> values(kBlockValues);
    for (int i = 0; i < 200; ++i) {
        // Each renderer is released at the end of its iteration, so all 200 in turn must get a
        // device and a source.
        const RefCounterPtr<AudioRenderer> renderer = MakeRef<AudioRenderer>(kFormat);
        ASSERT_TRUE(renderer->HasDevice()) << i;
        renderer->Play();
        renderer->QueueAudio(values.data(), kBlockValues, 0.0, 0.0);
        renderer->QueueAudio(values.data(), kBlockValues, kBlockSeconds, 0.0);
        sources.push_back(renderer->GetSource());
    }
    // The device is acquired again before OpenAL is asked about the old source names, none of
    // which may still be a source.
    const RefCounterPtr<host::sound::Device> device = host::sound::Device::Acquire();
    for (ALuint source : sources) {
        EXPECT_FALSE(alIsSource(source));
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
}  // namespace kol
