/*
 * Drives a slide show screen through a real X server. SetUp writes five one-picture slides and a
 * windowed context without GL, then shows and activates the show. Each test sends keys with
 * xdotool while pumping the window's messages. IndexAfterPress measures how far a single key press
 * moves the show, so a press counted twice shows up as 2. When the server is not ready, SetUp and
 * the test body both return early and the test passes without checking anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/SlideShowScreen.h"
#include "engine/ui/testing/TestArt.h"

namespace kol {
namespace {

using testing::RunProgram;

// The game's own window on a private Xvfb: a real press of either Enter key
// moves a slide show on by one slide.
class SlideShowXServerTest : public testing::SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
        const testing::LoaderDataFolder& data = environment_->GetData();
        std::string slides;
        // Five slides leave room for the test's three presses without reaching the last slide, so
        // the show must still be shown at the end.
        for (const char* name : {"One", "Two", "Three", "Four", "Five"}) {
            slides += std::string("<") + name +
                      "><TImage><Picture><Source>gfx/a</Source></Picture></TImage></" + name + ">";
        }
        testing::WriteDataPicture(data, "gfx/a", testing::MakeFilledPicture(20, 20, {200, 100, 50, 255}));
        data.WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
            "<Renderer><UseGL>false</UseGL></Renderer></GameContext>"
            "<Screens><Intro><Speed>0</Speed><SlideScreens>" +
            slides + "</SlideScreens></Intro></Screens>");
        context_ = MakeRef<GameContext>();
        show_ = MakeRef<SlideShowScreen>(context_, "framework/Screens/Intro");
        show_->Show(0);
        show_->SetActive(true);
    }

    // Released in the reverse order of creation: the show was made over the context, and the
    // context read the settings that the environment wrote.
    void TearDown() override {
        show_.Reset();
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    // Pumps until the slide changes, then a little longer, so that a second
    // step caused by the same press would arrive too.
    int IndexAfterPress(const std::string& key) const {
        const int before = show_->GetCurrentIndex();
        // The 20 second timeout bounds a hung xdotool, and exit status 0 means the key was sent.
        EXPECT_EQ(RunProgram({"timeout", "20", "xdotool", "key", key}), 0);
        EXPECT_TRUE(PumpUntil([&] { return show_->GetCurrentIndex() != before; })) << key;
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < settle) {
            PumpMessages(false, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // This is the difference from the index before the press: 1 for a single step, 2 if one
        // press stepped twice.
        return show_->GetCurrentIndex() - before;
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<SlideShowScreen> show_;
};

TEST_F(SlideShowXServerTest, OnePressOfEitherEnterKeyMovesOneSlide) {
    if (!IsServerReady()) {
        return;
    }
    // xdotool sends keys to the focused window, so the game's window must have focus before the
    // first press.
    FocusWindow(*context_->GetWindow());
    ASSERT_EQ(show_->GetCurrentIndex(), 0);
    EXPECT_EQ(IndexAfterPress("Return"), 1);
    EXPECT_EQ(IndexAfterPress("KP_Enter"), 1);
    EXPECT_EQ(IndexAfterPress("space"), 1);
    EXPECT_TRUE(show_->IsShown());
}

}  // namespace
}  // namespace kol
