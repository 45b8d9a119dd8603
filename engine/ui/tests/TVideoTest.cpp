/*
 * Checks the video object: how its keys size the shown frame, that playback advances only while
 * its screen is active, that Reload reopens only sources naming the language, and that bad sources
 * throw. Step moves a fake clock by the same amount that each update receives. The fixture writes
 * a 64 by 36 test video before each test.
 */
#include "engine/ui/TVideo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/tests/TVideoFiles.h"
#include "engine/ui/tests/UiObjectTestSupport.h"

namespace kol {
namespace {

class TVideoTest : public testing::UiObjectTest {
protected:
    TVideoTest() {
        // 16:9 pictures of ten frames at 30 frames a second.
        testing::WriteDataVideo(Data(), "video/wide.ogv", {"--frames", "10", "--picture", "64x36"});
    }

    RefCounterPtr<TVideo> MakeVideo(const std::string& keys,
                                    const std::string& source = "video/wide.ogv") const {
        return Make<TVideo>("TVideo", "Intro", "<Source>" + source + "</Source>" + keys);
    }
    // Moves the clock by the step, then updates the video.
    void Step(TVideo& video, float seconds) {
        fakeClock.time += seconds;
        video.Update(seconds);
    }
    static IntSize ShownSize(const TVideo& video) {
        // Rounds each side of the frame sprite's scaled bounds to the nearest whole pixel by
        // adding 0.5 before truncating.
        const FloatRect bounds = video.GetVideo().GetFrameSprite()->GetScaledBounds(false);
        return {static_cast<int>(bounds.right - bounds.left + 0.5f),
                static_cast<int>(bounds.bottom - bounds.top + 0.5f)};
    }

    testing::FakeClock fakeClock;
};

TEST_F(TVideoTest, TheSizeKeepsThePicturesAspectUnlessToldOtherwise) {
    const struct {
        const char* keys;
        IntSize size;
    } cases[] = {
        {"<Width>640</Width><Height>480</Height>", {640, 360}},
        {"<Width>640</Width><Height>480</Height><KeepAspectRatio>false</KeepAspectRatio>", {640, 480}},
        {"<Width>480</Width><Height>480</Height>", {480, 270}},
        {"", {64, 36}},
        {"<Width>640</Width>", {64, 36}},
        {"<Width>wide</Width><Height>480</Height>", {64, 36}},
        {"<Width>640</Width><Height>480</Height><FitToScreen>true</FitToScreen>", {1024, 576}},
        {"<FitToScreen>true</FitToScreen>", {1024, 576}},
        {"<Width>640</Width><Height>480</Height><KeepAspectRatio>false</KeepAspectRatio>"
         "<FitToScreen>true</FitToScreen>",
         {1024, 768}},
    };
    // With aspect kept, 640 by 480 holds the 64 by 36 picture at 10 times, so 640 by 360. A size
    // needs both Width and Height as numbers; otherwise the picture's own size is shown.
    // FitToScreen ignores both and fills the 1024 width: 576 high with aspect, or 1024 by 768
    // without.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(ShownSize(*MakeVideo(c.keys)), c.size);
    }
}

TEST_F(TVideoTest, TheVideoPausesAndResumesWithItsScreen) {
    const RefCounterPtr<TVideo> video = MakeVideo("");
    EXPECT_TRUE(video->GetVideo().IsPlaying());
    for (int frame = 0; frame < 3; ++frame) {
        Step(*video, 0.05f);
    }
    // Until the screen is active, updates leave the position at 0.
    EXPECT_FLOAT_EQ(video->GetVideo().GetPosition(), 0.0f);  // shown but not yet active

    bed.GetScreen().SetActive(true);
    Step(*video, 0.05f);
    Step(*video, 0.05f);
    const float running = video->GetVideo().GetPosition();
    // Two steps of 0.05 seconds after activation give 0.1 seconds.
    EXPECT_NEAR(running, 0.1f, 1e-4f);

    bed.GetScreen().SetActive(false);
    Step(*video, 0.05f);
    Step(*video, 0.05f);
    // While the screen is inactive the position holds; two more steps after resuming add 0.1,
    // reaching 0.2.
    EXPECT_FLOAT_EQ(video->GetVideo().GetPosition(), running);
    bed.GetScreen().SetActive(true);
    Step(*video, 0.05f);
    Step(*video, 0.05f);
    EXPECT_NEAR(video->GetVideo().GetPosition(), 0.2f, 1e-4f);
}

TEST_F(TVideoTest, OnlyASourceThatNamesTheLanguageIsOpenedAgain) {
    ResourceLoader::GetInstance()->SetLanguageId("EN");
    testing::WriteDataVideo(Data(), "video/talk_EN.ogv", {"--frames", "10", "--picture", "64x36"});
    bed.GetScreen().SetActive(true);
    const struct {
        const char* source;
        bool reopened;
    } cases[] = {
        {"video/wide.ogv", false},
        {"video/talk{lng}.ogv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const RefCounterPtr<TVideo> video = MakeVideo("", c.source);
        for (int frame = 0; frame < 4; ++frame) {
            Step(*video, 0.05f);
        }
        ASSERT_GT(video->GetVideo().GetPosition(), 0.0f);
        // Only the source with the language placeholder is opened again, so only its position
        // returns to 0.
        video->Reload();
        EXPECT_EQ(video->GetVideo().GetPosition() == 0.0f, c.reopened);
    }
}

TEST_F(TVideoTest, AMissingOrUnknownSourceIsAnError) {
    // A missing Source, an empty one and a file that does not exist each throw while the object is
    // built.
    EXPECT_THROW(Make<TVideo>("TVideo", "Intro", "<Width>640</Width>"), Exception);
    EXPECT_THROW(Make<TVideo>("TVideo", "Intro", "<Source></Source>"), Exception);
    EXPECT_THROW(MakeVideo("", "video/none.ogv"), Exception);
}

TEST_F(TVideoTest, TheRegistryMakesVideosThatDraw) {
    const RefCounterPtr<TObjectList> list =
        Load("<TVideo><Intro><Source>video/wide.ogv</Source><Position>10,20</Position></Intro></TVideo>");
    const RefCounterPtr<TVideo> video = Find<TVideo>(*list, "Intro");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->GetVideo().GetFrameSprite()->GetPlacement().positions[0], (FloatPoint{10.0f, 20.0f}));
    list->Update(0.05f);
    list->Draw();
    // Drawing gives the frame sprite a depth sequence of at least 1.
    EXPECT_GE(video->GetVideo().GetFrameSprite()->GetDepth().sequence, 1);
}

}  // namespace
}  // namespace kol
