#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "tests/fixture/GameProgramTest.h"
#include "tests/integration/ReferencePath.h"

// The how-to-play pages opened from the main menu of the started game, paged
// through with their buttons and closed again. The desktop is 1024x768 and the
// window 965x724, so the points below are the layouts' points scaled by
// 965/1024.
//
// The references are pictures of the software device; to rewrite them run
//   KOL_UPDATE_GOLDEN=1 bash scripts/run-tests.sh build/check 4 -R InstructionsRun
// and look at them before committing.
namespace Ombrion::testing {
namespace {

// The menu's "How to play" (layout point 345,646).
constexpr Point kHowToPlayButton{325, 609};
// The pages' buttons: "Back" on the left (layout point 282,716), "Close" in
// the middle (512,716), "Forward" on the right (742,716).
constexpr Point kBackButton{266, 675};
constexpr Point kCloseButton{483, 675};
constexpr Point kForwardButton{699, 675};
constexpr Point kExitButton{842, 668};
constexpr Point kExitYesButton{379, 410};
constexpr int kPages = 6;

class InstructionsRun : public GameProgramTest {
protected:
    // A click, then the fade between the pages left to end.
    static void ClickAndSettle(const GameWindow& window, Point point) {
        window.ClickAndWaitForChange(point.x, point.y);
        window.ParkPointer();
        window.CaptureSettled();
    }

    // The window comes to show the reference picture, the pointer at rest;
    // the parked cursor's area is left out (black in the reference). With
    // KOL_UPDATE_GOLDEN=1 the settled picture rewrites the reference.
    void ExpectScreen(const GameWindow& window, const std::string& name) const {
        const std::string path = GetReferencePath(name);
        window.ParkPointer();
        const char* update = std::getenv("KOL_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            kol::testing::ExpectReferencePicture(path, LeaveOut(window.CaptureSettled(), kParkedCursor));
            return;
        }
        const kol::testing::Picture reference = kol::testing::ReadPng(path, 3);
        ASSERT_FALSE(reference.pixels.empty()) << "no reference picture " << path;
        window.WaitForPicture(reference, {}, GetStepTimeout(), name, kParkedCursor);
        window.CaptureSettled();
    }

    const std::vector<WindowArea> kParkedCursor{{.left = 894, .top = 94, .width = 32, .height = 40}};
};

// From the menu to the first page, forward to the last page, back to the
// one before it, and its Close button back to the menu.
TEST_F(InstructionsRun, TheMenuOpensThePagesAndTheirButtonsLeadBack) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    const GameWindow& window = Window();
    ExpectScreen(window, "menu_first_start.png");

    window.ClickAndWaitForChange(kHowToPlayButton.x, kHowToPlayButton.y);
    ExpectScreen(window, "instructions_first_page.png");
    EXPECT_FALSE(installation_.LogHas("The data hold no instructions."));

    for (int page = 1; page < kPages; ++page) {
        ClickAndSettle(window, kForwardButton);
    }
    ExpectScreen(window, "instructions_last_page.png");
    // "Forward" is greyed on the last page: a click on it leaves the page.
    window.Click(kForwardButton.x, kForwardButton.y);
    ExpectScreen(window, "instructions_last_page.png");

    ClickAndSettle(window, kBackButton);
    window.ClickAndWaitForChange(kCloseButton.x, kCloseButton.y);
    ExpectScreen(window, "menu_first_start.png");
    EXPECT_TRUE(installation_.LogHas("InstructionsScreen destroyed."));

    window.ClickAndWaitForChange(kExitButton.x, kExitButton.y);
    window.CaptureSettled();
    window.Click(kExitYesButton.x, kExitYesButton.y);
    EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0) << "The game did not end in order";
}

}  // namespace
}  // namespace Ombrion::testing
