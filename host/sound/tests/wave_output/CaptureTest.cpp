#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/base/testing/ContinuousIntegration.h"
#include "host/sound/Engine.h"
#include "host/sound/testing/MemoryFiles.h"
#include "host/sound/testing/SoundFiles.h"
#include "host/sound/testing/WaveCapture.h"

namespace host::sound {
namespace {

using testing::MakeWav;
using testing::MemoryFileFactory;
using testing::WaveCapture;

const bool kWaveOutput = (WaveCapture::SelectWaveOutput(), true);

void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Each test opens the device, plays, and closes it again, which completes the
// capture file. Times are measured from the first sound heard, since the wave
// writer's start and pace follow the machine's load.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kWaveOutput);
        engine = Engine::Create(3, 0x3D, nullptr, "1.4.0");
        ASSERT_NE(engine, nullptr);
        files = kol::MakeRef<MemoryFileFactory>();
        files->Add("tone.wav", MakeWav({.seconds = 2, .sampleRate = 44100, .amplitude = 0.4}));
        files->Add("quarter.wav", MakeWav({.seconds = 0.25, .sampleRate = 44100, .amplitude = 0.4}));
        engine->AddFileFactory(files);
    }

    // Drops the engine and the device with it, then reads what was played.
    WaveCapture Finish() {
        engine.Reset();
        files.Reset();
        return WaveCapture::Read();
    }

    kol::RefCounterPtr<Engine> engine;
    kol::RefCounterPtr<MemoryFileFactory> files;
};

TEST_F(CaptureTest, APausedSoundIsSilentUntilUnpaused) {
    kol::RefCounterPtr<Sound> sound =
        engine->Play2D("tone.wav", false, true, true, StreamMode::Automatic, false);
    Wait(0.5);
    sound->SetIsPaused(false);
    Wait(0.6);
    sound.Reset();
    // Heard for the unpaused 0.6 seconds only, not for the whole 1.1.
    const WaveCapture capture = Finish();
    EXPECT_NEAR(capture.HeardSeconds(), 0.6, 0.15);
    EXPECT_GT(capture.Level(capture.Onset(), capture.Onset() + 0.4), 0.2);
}

TEST_F(CaptureTest, HalfTheVolumeHalvesTheLevel) {
    kol::RefCounterPtr<Sound> sound =
        engine->Play2D("tone.wav", false, true, true, StreamMode::Automatic, false);
    sound->SetIsPaused(false);
    Wait(0.8);
    sound.Reset();
    const WaveCapture first = Finish();
    const double full = first.Level(first.Onset() + 0.2, first.Onset() + 0.5);

    SetUp();
    sound = engine->Play2D("tone.wav", false, true, true, StreamMode::Automatic, false);
    sound->SetVolume(0.5f);
    sound->SetIsPaused(false);
    Wait(0.8);
    sound.Reset();
    const WaveCapture second = Finish();
    const double half = second.Level(second.Onset() + 0.2, second.Onset() + 0.5);
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(half / full, 0.5, 0.01);
}

TEST_F(CaptureTest, AQuarterSecondLoopPlaysASecondWithoutAGap) {
    for (StreamMode mode : {StreamMode::Automatic, StreamMode::Streamed}) {
        SCOPED_TRACE(mode == StreamMode::Streamed ? "streamed" : "cached");
        if (!engine) {
            SetUp();
        }
        kol::RefCounterPtr<Sound> sound = engine->Play2D("quarter.wav", true, false, true, mode, false);
        ASSERT_NE(sound, nullptr);
        Wait(1.3);
        EXPECT_FALSE(sound->IsFinished());
        sound.Reset();
        const WaveCapture capture = Finish();
        const double onset = capture.Onset();
        EXPECT_GT(capture.Level(onset, onset + 1), 0.2);
        EXPECT_LT(capture.LongestSilence(onset, onset + 1), 0.001);
    }
}

TEST_F(CaptureTest, DroppingTheLastReferenceStopsTheSound) {
    kol::RefCounterPtr<Sound> sound =
        engine->Play2D("tone.wav", true, false, true, StreamMode::Automatic, false);
    Wait(0.4);
    sound.Reset();
    Wait(0.6);
    EXPECT_TRUE(engine->IsCached("tone.wav"));
    // Heard for the 0.4 seconds it was held, not for the whole second.
    const WaveCapture capture = Finish();
    EXPECT_NEAR(capture.HeardSeconds(), 0.4, 0.15);
    EXPECT_GT(capture.Level(capture.Onset(), capture.Onset() + 0.3), 0.2);
}

// While the device plays, the samples written so far are read: the tone is
// heard in them before the device closes, and the whole capture begins with
// them.
TEST_F(CaptureTest, WhatTheOpenDeviceHasWrittenIsRead) {
    kol::RefCounterPtr<Sound> sound =
        engine->Play2D("tone.wav", false, false, true, StreamMode::Automatic, false);
    ASSERT_NE(sound, nullptr);
    std::optional<WaveCapture> written;
    const auto deadline = std::chrono::steady_clock::now() + kol::testing::GetFixtureStartTimeout();
    while (!(written = WaveCapture::ReadWritten()) || written->Seconds() < written->Onset() + 0.5) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "The device wrote no half second of the tone";
        Wait(0.05);
    }
    EXPECT_FALSE(sound->IsFinished());
    const double onset = written->Onset();
    EXPECT_GT(written->Level(onset, onset + 0.4), 0.2);

    sound.Reset();
    const WaveCapture whole = Finish();
    EXPECT_GE(whole.Seconds(), written->Seconds());
    EXPECT_DOUBLE_EQ(whole.Onset(), onset);
    EXPECT_DOUBLE_EQ(whole.Level(onset, onset + 0.4), written->Level(onset, onset + 0.4));
}

}  // namespace
}  // namespace host::sound
