/*
 * Drives a slide show screen through definitions that WriteShow puts into the test data, started
 * by StartShow each time. Time passes through Step in quarter seconds, and input through mouse,
 * touch and key calls. The tests check how long slides stay, which inputs page and when the show
 * closes with which result. They also check that definitions for another platform or unbuildable
 * slides are skipped, how picture variants are found, that a playing video holds its slide, and
 * how the background is drawn on the recording renderer. The last test checks that Reload hands
 * the options and display time to a new screen.
 */
#include "engine/stdscreens/SlideShowScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/tests/SlideShowTestSupport.h"

namespace kol {
namespace {

// Placed before the slides, this gives each change a half-second fade.
constexpr const char* kHalfSecondFades = "<Transition><Type>Fade</Type><Duration>0.5</Duration></Transition>";

class SlideShowScreenTest : public testing::SlideShowFixture {
protected:
    // Steps of a quarter second until the show leaves the slide; the seconds it stayed.
    float SecondsOnSlide(SlideShowScreen& show) {
        const int index = show.GetCurrentIndex();
        float seconds = 0.0f;
        while (show.IsShown() && show.GetCurrentIndex() == index && seconds < 20.0f) {
            Step(show, 0.25f);
            seconds += 0.25f;
        }
        return seconds;
    }
    void WriteVideo(const std::string& path, const std::string& frames) const {
        const testing::TemporaryFolder folder;
        const std::string file = folder.File("video.ogv");
        // The helper program encodes a clip with the given frame count and a 32x18 picture, and
        // its bytes are then written into the game data at the path. A failed run returns only
        // from this helper.
        ASSERT_EQ(testing::RunProgram({KOLVIDEO_PROGRAM, file, "--frames", frames, "--picture", "32x18"}), 0);
        std::ifstream stream(file, std::ios::binary);
        environment.GetData().WriteGameData(
            path, std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()));
    }
};

TEST_F(SlideShowScreenTest, ASlideStaysItsDisplayTimeAndBothTransitions) {
    WriteShow("<Speed>2</Speed>", kHalfSecondFades + ThreeSlides());
    const auto show = StartShow();
    ASSERT_EQ(show->GetCurrentIndex(), 0);
    // With speed 2 the first slide stays 2 seconds.
    EXPECT_EQ(SecondsOnSlide(*show), 2.0f);  // the first slide comes without a transition
    ASSERT_EQ(show->GetCurrentIndex(), 1);
    // Later slides stay 3 seconds: the 2-second display plus a half-second fade in and another
    // out.
    EXPECT_EQ(show->GetTimeLeft(), 3.0f);
    EXPECT_EQ(SecondsOnSlide(*show), 3.0f);
    EXPECT_EQ(show->GetCurrentIndex(), 2);
    EXPECT_EQ(SecondsOnSlide(*show), 3.0f);
    // Leaving the last slide closes the show with an OK result.
    EXPECT_FALSE(show->IsShown());
    EXPECT_EQ(show->GetResult().kind, ModalResult::kOk);
}

TEST_F(SlideShowScreenTest, WithoutASpeedOnlyInputAdvances) {
    WriteShow("<Speed>0</Speed>", ThreeSlides());
    const auto show = StartShow();
    // Forty quarter steps are ten seconds, and nothing advances.
    for (int step = 0; step < 40; ++step) {
        Step(*show, 0.25f);
    }
    EXPECT_EQ(show->GetCurrentIndex(), 0);
    // A mouse press and a touch each advance one slide, and a press on the last slide finishes the
    // show.
    show->OnMouseDown(nullptr, {});
    EXPECT_EQ(show->GetCurrentIndex(), 1);
    show->OnTouchBegin(nullptr, {{}});
    EXPECT_EQ(show->GetCurrentIndex(), 2);
    show->OnMouseDown(nullptr, {});
    EXPECT_FALSE(show->IsShown());
    EXPECT_EQ(show->GetResult().kind, ModalResult::kOk);
}

TEST_F(SlideShowScreenTest, OneKeyPressAdvancesOneSlide) {
    const struct {
        std::vector<EngineKeyCode> keys;
        int index;
    } cases[] = {
        {{kKeyEnter, kKeyAnyEnter}, 1},
        {{kKeyPadEnter, kKeyAnyEnter}, 1},
        {{30}, 1},
        {{30, 31}, 2},
        {{5}, 0},
        {{60}, 0},
    };
    WriteShow("<Speed>0</Speed>", ThreeSlides());
    for (const auto& c : cases) {
        const auto show = StartShow();
        for (const EngineKeyCode key : c.keys) {
            show->OnKeyDown(nullptr, key);
        }
        EXPECT_EQ(show->GetCurrentIndex(), c.index) << ::testing::PrintToString(c.keys);
        EXPECT_TRUE(show->IsShown());
    }
}

TEST_F(SlideShowScreenTest, EscapeClosesWithNoAnswerAndAKeyOnTheLastSlideFinishes) {
    WriteShow("<Speed>0</Speed>", ThreeSlides());
    const auto show = StartShow();
    show->OnKeyDown(nullptr, kKeyEscape);
    EXPECT_FALSE(show->IsShown());
    // Escape leaves a default result, not the OK that finishing gives.
    EXPECT_EQ(show->GetResult(), ModalResult{});

    const auto again = StartShow();
    // Two Enter pairs reach the last of three slides, and the show stays open there until the next
    // key.
    for (const EngineKeyCode key : {kKeyEnter, kKeyAnyEnter, kKeyEnter, kKeyAnyEnter}) {
        again->OnKeyDown(nullptr, key);
    }
    EXPECT_TRUE(again->IsLastSlide());
    EXPECT_TRUE(again->IsShown());
    again->OnKeyDown(nullptr, 30);
    EXPECT_FALSE(again->IsShown());
    EXPECT_EQ(again->GetResult().kind, ModalResult::kOk);
}

TEST_F(SlideShowScreenTest, OptionsSwitchPointerAndKeyPagingOff) {
    WriteShow("<Speed>0</Speed>", ThreeSlides());
    const struct {
        int options;
        int afterClick;
        int afterKey;
    } cases[] = {
        {0, 0, 0}, {SlideShowScreen::kAdvanceOnPointer, 1, 1}, {SlideShowScreen::kAdvanceOnKey, 0, 1}};
    for (const auto& c : cases) {
        const auto show = StartShow();
        show->SetOptions(c.options);
        show->OnMouseDown(nullptr, {});
        EXPECT_EQ(show->GetCurrentIndex(), c.afterClick) << c.options;
        show->OnKeyDown(nullptr, 30);
        EXPECT_EQ(show->GetCurrentIndex(), c.afterKey) << c.options;
    }
}

TEST_F(SlideShowScreenTest, DefinitionsForAnotherPlatformAreSkipped) {
    const struct {
        std::string keys;
        // A missing or empty OperatingSystem keeps the slide, and so does a list naming Windows;
        // MacOS alone or the form factors M1,M2 drop it, while PC keeps it.
        int slides;
    } cases[] = {
        {"", 1},
        {"<OperatingSystem>MacOS</OperatingSystem>", 0},
        {"<OperatingSystem>MacOS,Windows</OperatingSystem>", 1},
        {"<OperatingSystem></OperatingSystem>", 1},
        {"<FormFactor>M1,M2</FormFactor>", 0},
        {"<FormFactor>PC</FormFactor>", 1},
    };
    for (const auto& c : cases) {
        WriteShow("<Speed>0</Speed>", Slide("One", "gfx/a") + Slide("Two", "gfx/b", c.keys));
        const auto show = StartShow();
        EXPECT_EQ(show->GetSlideCount(), 1 + c.slides) << c.keys;
    }
}

TEST_F(SlideShowScreenTest, AShowWithoutApplicableSlidesFinishesWhenShown) {
    // No slides, only a transition, or only a MacOS slide: each show finishes at Show with an OK
    // result.
    for (const std::string& slides : {std::string(), std::string(kHalfSecondFades),
                                      Slide("One", "gfx/a", "<OperatingSystem>MacOS</OperatingSystem>")}) {
        WriteShow("", slides);
        const auto show = MakeRef<SlideShowScreen>(context, kPath);
        show->Show(0);
        EXPECT_FALSE(show->IsShown()) << slides;
        EXPECT_EQ(show->GetResult().kind, ModalResult::kOk) << slides;
    }
}

TEST_F(SlideShowScreenTest, ABrokenDefinitionStopsTheStartButKeepsWhatWasRead) {
    // The empty SlideSource stops the reading, so only the first slide is kept. The show is open
    // at index -1 until a click moves it to 0.
    WriteShow("<Speed>0</Speed>", Slide("One", "gfx/a") + "<Pictures><SlideSource></SlideSource></Pictures>" +
                                      Slide("Two", "gfx/b"));
    const auto show = StartShow();
    EXPECT_TRUE(show->IsShown());
    EXPECT_EQ(show->GetSlideCount(), 1);
    EXPECT_EQ(show->GetCurrentIndex(), -1);
    show->OnMouseDown(nullptr, {});
    EXPECT_EQ(show->GetCurrentIndex(), 0);
}

TEST_F(SlideShowScreenTest, ASlideThatCannotBeMadeIsSkipped) {
    // The background colour "dark" cannot be made, so one click from slide 0 lands on index 2.
    // ShowSlide(-1) returns true and lands on index 0.
    WriteShow("<Speed>0</Speed>", Slide("One", "gfx/a") +
                                      Slide("Two", "gfx/b", "<BackgroundColor>dark</BackgroundColor>") +
                                      Slide("Three", "gfx/c"));
    const auto show = StartShow();
    show->OnMouseDown(nullptr, {});
    EXPECT_EQ(show->GetCurrentIndex(), 2);
    ASSERT_NE(show->GetCurrentSlide(), nullptr);
    EXPECT_EQ(show->GetCurrentSlide()->GetSettingsPath(), std::string(kPath) + "/SlideScreens/Three");
    EXPECT_TRUE(show->ShowSlide(-1));
    EXPECT_EQ(show->GetCurrentIndex(), 0);
}

TEST_F(SlideShowScreenTest, PictureSlidesComeFromTheNumberedVariantsOfTheSource) {
    for (const char* name : {"gfx/Logo_en_PC", "gfx/Logo1", "gfx/Logo2", "gfx/Logo4", "gfx/Tile_PC_en",
                             "gfx/Tile0_en", "gfx/Tile1_PC"}) {
        testing::WriteDataPicture(environment.GetData(), name,
                                  testing::MakeFilledPicture(4, 4, {1, 2, 3, 255}));
    }
    ResourceLoader::GetInstance()->SetLanguageId("en");
    const struct {
        const char* source;
        std::vector<std::string> pictures;
    } cases[] = {
        {"gfx/Logo", {"gfx/Logo_en_PC", "gfx/Logo1", "gfx/Logo2"}},
        {"gfx/Tile", {"gfx/Tile_PC_en", "gfx/Tile0_en", "gfx/Tile1_PC"}},
        {"gfx/None", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(impl::FindSlidePictures(c.source), c.pictures) << c.source;
    }

    WriteShow("<Speed>0</Speed>",
              "<Logos><SlideSource>gfx/Logo</SlideSource></Logos>" + Slide("Last", "gfx/a"));
    const auto show = StartShow();
    // The Logos source adds its three pictures before the last slide, for four slides, and the
    // first of them is transparent.
    EXPECT_EQ(show->GetSlideCount(), 4);
    EXPECT_TRUE(show->GetCurrentSlide()->IsTransparent());
}

TEST_F(SlideShowScreenTest, ASlideStaysWhileItsVideoPlays) {
    // A ten-frame clip is shown with speed 0.25, and the loop is capped at 20 seconds.
    WriteVideo("video/clip.ogv", "10");
    WriteShow("<Speed>0.25</Speed>",
              "<Clip><TVideo><Film><Source>video/clip.ogv</Source></Film></TVideo></Clip>" +
                  Slide("After", "gfx/a"));
    const auto show = StartShow();
    const RefCounterPtr<Screen> clip(show->GetCurrentSlide());
    ASSERT_TRUE(impl::HasPlayingVideo(*clip));
    float seconds = 0.0f;
    while (impl::HasPlayingVideo(*clip) && seconds < 20.0f) {
        ASSERT_EQ(show->GetCurrentIndex(), 0) << seconds;
        Step(*show, 0.25f);
        seconds += 0.25f;
    }
    EXPECT_GT(seconds, 0.5f);  // the video outlasted the display time
    Step(*show, 0.25f);
    // One step after the video ends, the show moves on.
    EXPECT_EQ(show->GetCurrentIndex(), 1);
}

TEST_F(SlideShowScreenTest, AHalfTransparentBackgroundIsAQuadUnderTheSlides) {
    const struct {
        const char* color;
        std::vector<Color> clears;
        size_t draws;  // the background objects, the slide and the control
    } cases[] = {
        {"000000FF", {{0, 0, 0, 255}}, 3},
        {"00000080", {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        WriteShow(std::string("<Speed>0</Speed><BackgroundColor>") + c.color +
                      "</BackgroundColor><TImage><Background><Source>gfx/a</Source></Background>"
                      "<Logo><Source>gfx/b</Source></Logo></TImage>",
                  Slide("One", "gfx/c"));
        const auto show = StartShow();
        // The recordings are emptied so that only this one render is counted.
        Recorder().draws.clear();
        Recorder().clears.clear();
        ASSERT_TRUE(Recorder().BeginFrame());
        show->Render();
        Recorder().EndFrame();
        EXPECT_EQ(Recorder().clears, c.clears);
        ASSERT_EQ(Recorder().draws.size(), c.draws);
        if (c.clears.empty()) {
            EXPECT_EQ(Recorder().draws[0].state.color, (Color{0, 0, 0, 128}));
        }
    }
}

TEST_F(SlideShowScreenTest, AReplacementKeepsTheOptionsAndTheDisplayTimeAndStartsAgain) {
    WriteShow("<Speed>0</Speed>", ThreeSlides());
    const auto show = StartShow();
    show->SetOptions(SlideShowScreen::kAdvanceOnKey);
    show->SetDisplayTime(4.0f);
    show->OnKeyDown(nullptr, 30);
    ScreenRefCounterPtr<SlideShowScreen> held(show);
    // The held pointer ends on the replacing screen, which keeps the options and the 4-second
    // display time but starts again at index 0, although the key had moved the old screen to index
    // 1.
    show->Reload(ProgressInfo());
    ASSERT_NE(held.Get(), show.Get());
    EXPECT_EQ(held->GetOptions(), SlideShowScreen::kAdvanceOnKey);
    EXPECT_EQ(held->GetDisplayTime(), 4.0f);
    EXPECT_EQ(held->GetCurrentIndex(), 0);
}

}  // namespace
}  // namespace kol
