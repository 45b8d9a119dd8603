/*
 * Tests the Ogg demuxer against small videos that TestVideos writes from command-line style
 * options. The tests cover stream detection, frame size and rate, frame timing and image
 * recycling, output format switching, per-call decode limits and post-processing, sound buffering,
 * and refusal of unsupported or damaged input. Each test opens a file through OggDemuxer::Create,
 * or through OggDemuxerSimple directly. It then calls DecodeUntil, GetFrame, RecycleFrame and
 * TakeAudio in the order a player would. Expected pixels come from running the engine's own YCbCr
 * conversion on a flat colour, so they follow that conversion rather than fixed bytes.
 */
#include "engine/media/OggDemuxer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/media/OggDemuxerSimple.h"
#include "engine/media/VorbisDecoder.h"
#include "engine/media/YCbCrConversion.h"
#include "engine/media/tests/TestVideos.h"

namespace kol::impl {
namespace {

using testing::TestVideos;

// The BGRA bytes the conversion gives for a flat colour.
std::array<uint8_t, 4> ExpectedBGRA(uint8_t y, uint8_t cb, uint8_t cr) {
    // All four luma samples hold y, and each chroma plane is a single sample, so whichever samples
    // the conversion reads, the one BGRA pixel written into the four output bytes is the flat
    // colour.
    const uint8_t luma[4] = {y, y, y, y};
    YCbCrPicture picture{{2, 2, 2, luma}, {1, 1, 1, &cb}, {1, 1, 1, &cr}, 0, 0, 1, 1};
    std::array<uint8_t, 4> out{};
    ConvertYCbCrToBGRA(picture, out.data(), 4);
    return out;
}

// Every pixel of a BGRA image within one level of the colour (the encoder
// works in blocks of coefficients, so a flat colour may come back a level off).
bool IsFlat(const Image& image, const std::array<uint8_t, 4>& colour) {
    const std::vector<uint8_t>& bytes = image.GetPixelBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte i is compared with channel i % 4 of the colour. For example, byte 6 is the third
        // channel of the second pixel and is checked against colour[2], with a tolerance of one
        // level.
        if (std::abs(int(bytes[i]) - int(colour[i % 4])) > 1) {
            return false;
        }
    }
    // An image with no pixel bytes counts as not flat, so a missing frame cannot pass the check by
    // having nothing to compare.
    return !bytes.empty();
}

std::unique_ptr<OggDemuxerSimple> OpenSimple(const RefCounterPtr<InputStream>& stream) {
    auto demuxer = std::make_unique<OggDemuxerSimple>();
    // When Open fails, the demuxer is destroyed here and the caller gets null, so tests can assert
    // on the pointer alone.
    return demuxer->Open(stream) ? std::move(demuxer) : nullptr;
}

TEST(OggDemuxerTest, SamplesBecomeSixteenBitsRoundedAndClamped) {
    // The pairs fit scaling by 32767 with halves rounded upward. 0.5 gives 16383.5, which becomes
    // 16384. -0.5 gives -16383.5, which becomes -16383. Values beyond ±1 clamp to the int16
    // limits.
    const std::pair<float, int16_t> cases[] = {{0.5f, 16384},   {-0.5f, -16383}, {1.0f, 32767},
                                               {-1.2f, -32768}, {0.0f, 0},       {2.0f, 32767}};
    for (const auto& [sample, value] : cases) {
        EXPECT_EQ(ToSample16(sample), value) << sample;
    }
}

TEST(OggDemuxerTest, TheFirstFrameIsThereAfterOpenAndIsHandedOutOnce) {
    TestVideos videos;
    const auto demuxer = OggDemuxer::Create(
        videos.WriteStream("a.ogv", {"--frames", "3", "--colours", "81,90,240/145,54,34"}));
    ASSERT_NE(demuxer, nullptr);
    EXPECT_TRUE(demuxer->HasVideo());
    EXPECT_FALSE(demuxer->HasAudio());
    // 25 frames per second puts one picture every 0.04 seconds, which is the frame time expected
    // for the second picture below.
    EXPECT_DOUBLE_EQ(demuxer->GetFrameRate(), 25.0);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(demuxer->GetFrameSize(width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    RefCounterPtr<Image> image;
    double frameTime = -1.0;
    // The first picture is already decoded by Create, so no DecodeUntil call is needed before
    // taking it.
    ASSERT_TRUE(demuxer->GetFrame(0.0, 0.033, image, frameTime));
    EXPECT_DOUBLE_EQ(frameTime, 0.0);
    EXPECT_EQ(image->GetWidth(), 320);
    EXPECT_EQ(image->GetChannelOrder(), ChannelOrderBGR);
    EXPECT_TRUE(IsFlat(*image, ExpectedBGRA(81, 90, 240)));
    demuxer->RecycleFrame(image);
    RefCounterPtr<Image> again;
    // A frame is handed out once. After RecycleFrame, asking again at the same time gives nothing
    // until another picture is decoded.
    EXPECT_FALSE(demuxer->GetFrame(0.0, 0.033, again, frameTime));

    // The next picture is due only within an interval of its start (0.04).
    EXPECT_TRUE(demuxer->DecodeUntil(0.0));
    // At time 0.0 the window ends at 0.033, before the picture's 0.04 start. At 0.01 it reaches
    // 0.043, so the picture is due.
    EXPECT_FALSE(demuxer->GetFrame(0.0, 0.033, again, frameTime));
    ASSERT_TRUE(demuxer->GetFrame(0.01, 0.033, again, frameTime));
    EXPECT_DOUBLE_EQ(frameTime, 0.04);
    EXPECT_EQ(again.Get(), image.Get()) << "the recycled image is used again";
    EXPECT_TRUE(IsFlat(*again, ExpectedBGRA(145, 54, 34)));
}

TEST(OggDemuxerTest, FrameSizesAreThePictureRegion) {
    TestVideos videos;
    const std::pair<int, int> sizes[] = {{640, 352}, {640, 360}, {317, 235}};
    for (const auto& [width, height] : sizes) {
        const auto demuxer = OggDemuxer::Create(videos.WriteStream(
            "size.ogv", {"--frames", "1", "--picture", std::to_string(width) + "x" + std::to_string(height),
                         "--offset", width == 317 ? "1,3" : "0,0", "--colours", "100,90,200"}));
        ASSERT_NE(demuxer, nullptr) << width;
        int gotWidth = 0;
        int gotHeight = 0;
        ASSERT_TRUE(demuxer->GetFrameSize(gotWidth, gotHeight));
        EXPECT_EQ(gotWidth, width);
        EXPECT_EQ(gotHeight, height);
        RefCounterPtr<Image> image;
        double frameTime = 0.0;
        ASSERT_TRUE(demuxer->GetFrame(0.0, 0.04, image, frameTime));
        EXPECT_EQ(image->GetWidth(), width);
        EXPECT_EQ(image->GetHeight(), height);
        EXPECT_TRUE(IsFlat(*image, ExpectedBGRA(100, 90, 200))) << width;
    }
}

TEST(OggDemuxerTest, LuminanceFramesAndSwitchingTheFormatEmptiesThePool) {
    TestVideos videos;
    const auto demuxer =
        OggDemuxer::Create(videos.WriteStream("a.ogv", {"--frames", "2", "--colours", "128,128,128"}));
    ASSERT_NE(demuxer, nullptr);
    RefCounterPtr<Image> image;
    double frameTime = 0.0;
    ASSERT_TRUE(demuxer->GetFrame(0.0, 0.04, image, frameTime));
    demuxer->RecycleFrame(image);
    // Switching to L8 after a BGRA image was recycled must not reuse that image. The next frame
    // has to be a new one-byte-per-pixel image.
    demuxer->SetOutputFormat(L8);
    demuxer->DecodeUntil(0.04);
    RefCounterPtr<Image> luminance;
    ASSERT_TRUE(demuxer->GetFrame(0.04, 0.04, luminance, frameTime));
    EXPECT_NE(luminance.Get(), image.Get());
    EXPECT_EQ(luminance->GetPixelType(), L8);
    // One byte per pixel for L8, so 320 by 240 bytes in all.
    ASSERT_EQ(luminance->GetPixelBytes().size(), 320u * 240u);
    EXPECT_NEAR(luminance->GetPixelBytes()[0], 130, 1);
}

TEST(OggDemuxerTest, AtMostTwoPicturesPerCallAndPostProcessingOnlyDrops) {
    TestVideos videos;
    // OggDemuxerSimple is opened directly because the post-processing level is read from it, and
    // the level is expected to start at 1.
    const auto demuxer = OpenSimple(videos.WriteStream("a.ogv", {"--frames", "10", "--picture", "64x48"}));
    ASSERT_NE(demuxer, nullptr);
    EXPECT_EQ(demuxer->GetPostProcessingLevel(), 1);
    RefCounterPtr<Image> image;
    double frameTime = 0.0;
    ASSERT_TRUE(demuxer->DecodeUntil(5.0));
    ASSERT_TRUE(demuxer->GetFrame(5.0, 1.0, image, frameTime));
    // Asking for time 5.0 still decodes only two pictures past the first. The newest frame is at 2
    // × 0.04 = 0.08.
    EXPECT_DOUBLE_EQ(frameTime, 0.08) << "frames 1 and 2 decoded, not more";
    // The reduction is applied with the next picture.
    EXPECT_EQ(demuxer->GetPostProcessingLevel(), 1);
    ASSERT_TRUE(demuxer->DecodeUntil(0.0));
    EXPECT_EQ(demuxer->GetPostProcessingLevel(), 0);
    // Falling behind again must not raise the level once it has dropped to 0.
    ASSERT_TRUE(demuxer->DecodeUntil(5.0));
    ASSERT_TRUE(demuxer->DecodeUntil(0.0));
    EXPECT_EQ(demuxer->GetPostProcessingLevel(), 0);

    // A picture already due stops the loop after one step.
    ASSERT_TRUE(demuxer->GetFrame(5.0, 1.0, image, frameTime));
    const double before = frameTime;
    ASSERT_TRUE(demuxer->DecodeUntil(0.0));
    ASSERT_TRUE(demuxer->GetFrame(5.0, 1.0, image, frameTime));
    // Exactly one frame interval (0.04) later shows that the call decoded a single picture.
    EXPECT_DOUBLE_EQ(frameTime, before + 0.04);

    // DecodeUntil returns false once the data is exhausted, so this loop runs to the end of the
    // file.
    while (demuxer->DecodeUntil(5.0)) {
    }
    EXPECT_FALSE(demuxer->HasMoreData());
}

TEST(OggDemuxerTest, SoundOnlyOpensWithoutFrameSize) {
    TestVideos videos;
    const auto demuxer = OggDemuxer::Create(videos.WriteStream("sound.ogv", {"--sound", "0.5"}));
    ASSERT_NE(demuxer, nullptr);
    EXPECT_FALSE(demuxer->HasVideo());
    EXPECT_TRUE(demuxer->HasAudio());
    int width = 0;
    int height = 0;
    EXPECT_FALSE(demuxer->GetFrameSize(width, height));
    EXPECT_DOUBLE_EQ(demuxer->GetFrameRate(), 0.0);
    AudioFormat format;
    ASSERT_TRUE(demuxer->GetAudioFormat(format));
    // Mono at 44100 Hz with a capacity of 44100 samples holds one second of sound.
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.rate, 44100);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.capacity, 44100u);
}

TEST(OggDemuxerTest, AnExtraStreamOfAnotherKindIsIgnored) {
    TestVideos videos;
    const auto demuxer = OggDemuxer::Create(
        videos.WriteStream("text.ogv", {"--frames", "2", "--sound", "0.2", "--text-stream"}));
    ASSERT_NE(demuxer, nullptr);
    EXPECT_TRUE(demuxer->HasVideo());
    EXPECT_TRUE(demuxer->HasAudio());
    while (demuxer->DecodeUntil(1.0)) {
    }
    // Most of the 0.2 seconds of sound must still arrive, so the text stream's pages are skipped
    // without stopping the sound.
    EXPECT_GT(demuxer->GetBufferedAudioDuration(), 0.15);
}

// The first block starts at 0 and holds the tone; a full buffer is kept until
// it is taken, so the first second is not lost.
TEST(OggDemuxerTest, TheFirstSoundBlockStartsAtZeroAndWaitsToBeTaken) {
    TestVideos videos;
    // Two channels at 44100 Hz give a capacity of 88200 samples, which is one second of stereo.
    const auto demuxer = OggDemuxer::Create(videos.WriteStream(
        "tone.ogv", {"--frames", "2", "--sound", "2.5", "--tone", "1", "--channels", "2"}));
    ASSERT_NE(demuxer, nullptr);
    AudioFormat format;
    ASSERT_TRUE(demuxer->GetAudioFormat(format));
    ASSERT_EQ(format.capacity, 88200u);
    // Three decode calls fill the buffer to its one-second capacity without anything being taken,
    // and played time stays at 0.
    demuxer->DecodeUntil(0.0);
    demuxer->DecodeUntil(0.04);
    demuxer->DecodeUntil(0.5);
    EXPECT_DOUBLE_EQ(demuxer->GetAudioPlayedTime(), 0.0);
    EXPECT_DOUBLE_EQ(demuxer->GetBufferedAudioDuration(), 1.0);

    std::vector<int16_t> values(format.capacity);
    uint32_t count = 0;
    // TakeAudio copies the whole buffer and empties it. The count is in int16 samples across both
    // channels.
    demuxer->TakeAudio(values.data(), count);
    ASSERT_EQ(count, 88200u);
    const auto loudest = [&values](size_t from, size_t to) {
        int peak = 0;
        for (size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(int(values[i])));
        }
        return peak;
    };
    // The tone fills the first second, so it is loud in the first tenth (samples 0 to 8820) and
    // still loud in the last tenth, with the final 2000 samples excluded.
    EXPECT_GT(loudest(0, 88200 / 10), 12000);
    EXPECT_GT(loudest(88200 - 88200 / 10, 88200 - 2000), 12000);
    EXPECT_EQ(demuxer->GetBufferedAudioDuration(), 0.0);

    demuxer->DecodeUntil(0.5);
    // Played time advances by the one second taken above, not by the decode target.
    EXPECT_DOUBLE_EQ(demuxer->GetAudioPlayedTime(), 1.0);
    demuxer->TakeAudio(values.data(), count);
    ASSERT_EQ(count, 88200u);
    EXPECT_LT(loudest(4000, count), 600) << "silence after the tone";

    // The last half second, then the end of the sound.
    while (demuxer->HasMoreData()) {
        demuxer->DecodeUntil(3.0);
    }
    EXPECT_NEAR(demuxer->GetBufferedAudioDuration(), 0.5, 0.01);
    // 2.5 seconds of sound minus the two full seconds already taken leaves half a second buffered,
    // and audio time reaches the sound's end.
    EXPECT_NEAR(demuxer->GetAudioTime(), 2.5, 0.01);
}

TEST(OggDemuxerTest, UnsupportedPicturesFailToOpen) {
    TestVideos videos;
    const std::vector<std::string> cases[] = {
        {"--frames", "1", "--chroma", "444"},
        {"--frames", "1", "--chroma", "422"},
        {"--frames", "1", "--picture", "4112x16"},
    };
    for (const std::vector<std::string>& options : cases) {
        // The capture keeps each failed open's log output inside the test and holds it per case.
        testing::CapturingLogBackend log;
        EXPECT_EQ(OggDemuxer::Create(videos.WriteStream("bad.ogv", options)), nullptr) << options.back();
    }
}

TEST(OggDemuxerTest, UnsupportedSoundIsDroppedAndLogged) {
    TestVideos videos;
    const std::vector<std::string> cases[] = {
        {"--channels", "3"},
        {"--declared-rate", "4000"},
        {"--declared-rate", "200000"},
    };
    // Options are copied per case, so inserting the common video and sound options leaves the case
    // table unchanged.
    for (std::vector<std::string> options : cases) {
        options.insert(options.end(), {"--frames", "2", "--sound", "0.2"});
        testing::CapturingLogBackend log;
        const auto demuxer = OggDemuxer::Create(videos.WriteStream("bad.ogv", options));
        // options[1] is the case's value, for example "3", which names the failing case in the
        // output.
        ASSERT_NE(demuxer, nullptr) << options[1];
        EXPECT_TRUE(demuxer->HasVideo());
        EXPECT_FALSE(demuxer->HasAudio());
        AudioFormat format;
        EXPECT_FALSE(demuxer->GetAudioFormat(format));
        const auto entries = log.Entries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
            // The video must survive while the sound stream is dropped, and the drop must leave a
            // warning that mentions sound.
            return entry.severity == LogSeverityWarning && entry.message.find("sound") != std::string::npos;
        }));
    }
}

TEST(OggDemuxerTest, DamagedDataFailsToOpenOrEndsQuietly) {
    TestVideos videos;
    const std::string whole =
        TestVideos::Read(videos.Write("a.ogv", {"--frames", "3", "--picture", "64x48", "--sound", "0.3"}));
    // Empty input, 20000 bytes of filler and the first 200 bytes of a real file must all fail in
    // Create rather than later.
    EXPECT_EQ(OggDemuxer::Create(videos.Stream("")), nullptr);
    EXPECT_EQ(OggDemuxer::Create(videos.Stream(std::string(20000, 'x'))), nullptr);
    EXPECT_EQ(OggDemuxer::Create(videos.Stream(whole.substr(0, 200))), nullptr);

    // Cut after the headers: opens, then the streams end.
    for (size_t cut = whole.size() / 2; cut < whole.size(); cut += whole.size() / 7) {
        const auto demuxer = OggDemuxer::Create(videos.Stream(whole.substr(0, cut)));
        if (demuxer == nullptr) {
            continue;
        }
        for (int i = 0; i < 100 && demuxer->HasMoreData(); ++i) {
            demuxer->DecodeUntil(i * 0.04);
            uint32_t count = 0;
            std::vector<int16_t> values(44100);
            // Taking the sound each step keeps a full buffer from holding decoding back, so the
            // 100-step limit measures reaching the end of the cut data.
            demuxer->TakeAudio(values.data(), count);
        }
        EXPECT_FALSE(demuxer->HasMoreData()) << cut;
    }
}

}  // namespace
}  // namespace kol::impl
