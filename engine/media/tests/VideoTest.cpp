/*
 * Plays clips made by the test-video writer through Video over a recording renderer, and inspects
 * what reached the frame texture. Step moves the fake clock, then calls Update and Render.
 * ShownColour and Uploads read the frame sprite's texture, its device image and its upload log.
 * The tests cover opening errors, the texture size limit, frame timing and colours, sound that
 * outlasts the picture, pauses and inactive windows, luminance frames and sizing.
 */
#include "engine/media/Video.h"

#include <gtest/gtest.h>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/tests/TestVideos.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/render/testing/RecordingTexture.h"

namespace kol {
namespace {

// Frames of red, green and blue in turn, as Y'CbCr.
constexpr const char* kColours = "81,90,240/145,54,34/41,240,110";
const PixelRGBA kRed{255, 0, 0};
const PixelRGBA kGreen{0, 255, 0};
const PixelRGBA kBlue{0, 0, 255};

// A tolerance of 8 per channel absorbs rounding in the conversion from Y'CbCr back to RGB.
bool IsNear(const PixelRGBA& a, const PixelRGBA& b) {
    return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 && std::abs(a.blue - b.blue) <= 8;
}

// A video over the recording back end, a test window and a clock that moves
// only when told.
class VideoTest : public ::testing::Test {
protected:
    // Subclasses pass a device with different limits; the default device is used otherwise.
    explicit VideoTest(const testing::RecordingDevice& device = {})
        : window_(MakeRef<testing::TestWindow>()),
          renderer_(MakeRef<testing::RecordingRenderer>(window_, device)) {}

    RefCounterPtr<Video> OpenVideo(const std::vector<std::string>& options, bool luminance = false) {
        auto video = MakeRef<Video>(renderer_, luminance);
        // Every call rewrites "video.ogv", but the bytes are copied into memory at once and kept
        // alive by videos_.
        video->Open(videos_.WriteStream("video.ogv", options));
        return video;
    }

    // The colour of the frame texture's top-left pixel.
    PixelRGBA ShownColour(const Video& video) const {
        // The cast holds because textures come from the RecordingRenderer.
        const auto& texture =
            static_cast<const testing::RecordingTexture&>(*video.GetFrameSprite()->GetTexture());
        const Image& image = texture.GetDeviceImage(0);
        return ReadPixelRGBA(image.GetPixels(), image.GetPixelType());
    }

    size_t Uploads(const Video& video) const {
        return static_cast<const testing::RecordingTexture&>(*video.GetFrameSprite()->GetTexture())
            .GetUploads()
            .size();
    }

    // Moves the clock by dt, then updates and draws.
    void Step(Video& video, float dt) {
        // The clock moves before Update, so Update already sees the new time.
        clock_.time += dt;
        video.Update(dt);
        video.Render();
    }

    testing::FakeClock clock_;
    testing::TestVideos videos_;
    RefCounterPtr<testing::TestWindow> window_;
    RefCounterPtr<testing::RecordingRenderer> renderer_;
};

TEST_F(VideoTest, OpeningErrorsNameWhatFailed) {
    auto video = MakeRef<Video>(renderer_, false);
    testing::DataFolder folder;
    // The data directory is an empty folder, so the missing file produces the not-found message.
    ResourceLoader::GetInstance()->SetDataDirectory(folder.Root());
    EXPECT_EQ(testing::ThrownMessage([&] { video->Load(ResourceLocator("video/missing.ogv")); }),
              "Error loading video: source file is not found.");
    EXPECT_EQ(testing::ThrownMessage([&] { video->Open(videos_.Stream(std::string(5000, 'x'))); }),
              "Error loading video: failed to decode source file.");
    // A sound-only clip has no picture, so opening fails at the frame size.
    EXPECT_EQ(testing::ThrownMessage([&] {
                  video->Open(videos_.WriteStream("sound.ogv", {"--sound", "0.2"}));
              }),
              "Error loading video: failed to obtain frame size.");
    EXPECT_FALSE(video->IsOpen());

    // The clip is copied into the data folder under the path that Load asks for.
    folder.WriteGameData("video/intro.ogv",
                         testing::TestVideos::Read(videos_.Write("intro.ogv", {"--frames", "2"})));
    video->Load(ResourceLocator("video/intro.ogv"));
    EXPECT_TRUE(video->IsOpen());
    EXPECT_EQ(video->GetFrameSprite()->GetWidth(), 320);
    EXPECT_EQ(video->GetAudioRenderer(), nullptr);
}

class SmallTextureVideoTest : public VideoTest {
protected:
    // A 256 limit refuses the default 320-wide frame with the frame-size message, while 256x144 is
    // accepted, so a frame equal to the limit passes.
    SmallTextureVideoTest() : VideoTest(testing::RecordingDevice{.maxTextureSize = 256}) {}
};

TEST_F(SmallTextureVideoTest, AFrameOverTheMaximumTextureSizeIsRefused) {
    auto video = MakeRef<Video>(renderer_, false);
    EXPECT_EQ(testing::ThrownMessage([&] {
                  video->Open(videos_.WriteStream("big.ogv", {"--frames", "1"}));
              }),
              "Error loading video: failed to obtain frame size.");
    video->Open(videos_.WriteStream("small.ogv", {"--frames", "1", "--picture", "256x144"}));
    EXPECT_TRUE(video->IsOpen());
}

TEST_F(VideoTest, TheFirstFrameIsShownOnceBeforePlay) {
    const auto video = OpenVideo({"--frames", "3", "--colours", kColours});
    EXPECT_EQ(Uploads(*video), 0u);
    Step(*video, 0.1f);
    Step(*video, 0.1f);
    // Without Play, two steps give a single upload of the first frame, and the position stays at
    // 0.
    EXPECT_EQ(Uploads(*video), 1u);
    EXPECT_TRUE(IsNear(ShownColour(*video), kRed));
    EXPECT_FLOAT_EQ(video->GetPosition(), 0.0f);
}

TEST_F(VideoTest, TheFrameIntervalFollowsTheLastStep) {
    const auto video = OpenVideo({"--frames", "10", "--picture", "64x48"});
    EXPECT_FLOAT_EQ(video->GetFrameInterval(), 0.033f);
    video->Play();
    Step(*video, 0.1f);
    EXPECT_FLOAT_EQ(video->GetFrameInterval(), 0.1f);
    // A zero step leaves the interval at the last non-zero step.
    video->Update(0.0f);
    EXPECT_FLOAT_EQ(video->GetFrameInterval(), 0.1f);
}

TEST_F(VideoTest, TheTextureShowsEachFramesColourAndAVideoWithoutSoundEndsWithItsData) {
    const auto video = OpenVideo({"--frames", "3", "--colours", kColours});
    video->Play();
    std::vector<PixelRGBA> shown;
    // The cap of 20 steps of 0.04 s makes a video that never finishes fail instead of looping
    // forever.
    for (int i = 0; i < 20 && !video->IsFinished(); ++i) {
        const size_t before = Uploads(*video);
        Step(*video, 0.04f);
        // A colour is recorded only when the upload count grows, so shown holds one entry per new
        // frame.
        if (Uploads(*video) != before) {
            shown.push_back(ShownColour(*video));
        }
    }
    EXPECT_TRUE(video->IsFinished());
    EXPECT_LT(video->GetPosition(), 0.25f);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(IsNear(shown[0], kRed));
    EXPECT_TRUE(IsNear(shown[1], kGreen));
    EXPECT_TRUE(IsNear(shown[2], kBlue));
    EXPECT_TRUE(IsNear(ShownColour(*video), kBlue)) << "the last frame stays";
}

TEST_F(VideoTest, LongerSoundHoldsTheLastFrameUntilItHasPlayed) {
    const auto video =
        OpenVideo({"--frames", "3", "--colours", kColours, "--sound", "1.5", "--rate", "8000"});
    ASSERT_NE(video->GetAudioRenderer(), nullptr);
    video->Play();
    while (video->GetPosition() < 1.0f) {
        Step(*video, 0.04f);
        ASSERT_FALSE(video->IsFinished()) << video->GetPosition();
    }
    EXPECT_TRUE(IsNear(ShownColour(*video), kBlue));
    // After the three picture uploads, blue stays on screen while the sound continues.
    EXPECT_EQ(Uploads(*video), 3u);
    while (!video->IsFinished() && video->GetPosition() < 3.0f) {
        Step(*video, 0.05f);
    }
    EXPECT_TRUE(video->IsFinished());
    // Finishing falls near the 1.5 s sound length; the bounds allow for the 0.05 s step.
    EXPECT_GE(video->GetPosition(), 1.45f);
    EXPECT_LE(video->GetPosition(), 1.6f);
}

TEST_F(VideoTest, ThePositionStandsStillWhileTheWindowIsInactive) {
    const auto video = OpenVideo({"--frames", "50", "--picture", "64x48"});
    video->Play();
    Step(*video, 0.5f);
    EXPECT_FLOAT_EQ(video->GetPosition(), 0.5f);
    window_->SetActive(false);
    Step(*video, 1.5f);
    // The 1.5 s passed while the window was inactive is not counted.
    EXPECT_FLOAT_EQ(video->GetPosition(), 0.5f);
    window_->SetActive(true);
    Step(*video, 0.1f);
    EXPECT_FLOAT_EQ(video->GetPosition(), 0.6f);
}

TEST_F(VideoTest, TwoPausesInARowKeepTheFirstPosition) {
    const auto video = OpenVideo({"--frames", "50", "--picture", "64x48"});
    video->Play();
    Step(*video, 0.5f);
    video->Pause();
    clock_.time += 0.5;
    window_->SetActive(false);
    clock_.time += 1.0;
    window_->SetActive(true);
    Step(*video, 0.2f);
    // The 1.5 s of clock moved while paused and inactive is not counted: 0.5 + 0.2 = 0.7.
    // Reactivating the window leaves the video playing.
    EXPECT_FLOAT_EQ(video->GetPosition(), 0.7f);
    EXPECT_TRUE(video->IsPlaying());
}

TEST_F(VideoTest, LuminanceVideosUseOneBytePerPixel) {
    const auto video = OpenVideo({"--frames", "1", "--colours", "235,128,128"}, true);
    // Update(0) is enough to upload the first frame.
    video->Update(0.0f);
    const auto& texture =
        static_cast<const testing::RecordingTexture&>(*video->GetFrameSprite()->GetTexture());
    const Image& image = texture.GetDeviceImage(0);
    EXPECT_EQ(image.GetPixelType(), L8);
    // In L8 one byte is the whole pixel, so pixels[0] holds the luma.
    EXPECT_NEAR(image.GetPixels()[0], 254, 1);
}

TEST_F(VideoTest, SetSizeScalesTheFrameAndBoundsFollowIt) {
    auto video = MakeRef<Video>(renderer_, false);
    video->GetPlacement().positions[0] = {10.0f, 20.0f};
    // Before anything is opened the bounds have zero width.
    const FloatRect empty = video->GetBounds(false);
    EXPECT_EQ(empty.left, empty.right);
    video->SetSize(100.0f, 100.0f);
    video->Open(videos_.WriteStream("a.ogv", {"--frames", "1", "--picture", "64x48"}));
    // A negative height leaves the scale at 1.0 instead of applying 128 / 64.
    video->SetSize(128.0f, -1.0f);
    EXPECT_FLOAT_EQ(video->GetFrameSprite()->GetScale(0).x, 1.0f);
    video->SetSize(128.0f, 24.0f);
    // The scale is the requested size over the frame size: 128 / 64 = 2 and 24 / 48 = 0.5.
    EXPECT_FLOAT_EQ(video->GetFrameSprite()->GetScale(0).x, 2.0f);
    EXPECT_FLOAT_EQ(video->GetFrameSprite()->GetScale(0).y, 0.5f);
    const FloatRect bounds = video->GetBounds(false);
    const FloatRect spriteBounds = video->GetFrameSprite()->GetBounds(false);
    // The video's bounds are the scaled sprite's bounds.
    EXPECT_FLOAT_EQ(bounds.left, spriteBounds.left);
    EXPECT_FLOAT_EQ(bounds.right, spriteBounds.right);
}

}  // namespace
}  // namespace kol
