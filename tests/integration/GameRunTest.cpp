#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "tests/fixture/GameProgramTest.h"
#include "tests/integration/ReferencePath.h"

// The game started as a player starts it, on a fresh home folder, and played
// through its window. The desktop is 1024x768: the window opens at that mode
// shrunk for a frame, 965x724, so the points below are the layouts' points
// scaled by 965/1024.
//
// The references are pictures of the software device; to rewrite them run
//   KOL_UPDATE_GOLDEN=1 bash scripts/run-tests.sh build/check 4 -R GameRun
// and look at them before committing.
namespace Ombrion::testing {
namespace {

namespace fs = std::filesystem;
using kol::testing::ExpectReferencePicture;
using kol::testing::Picture;

// The menu's buttons and the popups' buttons, in window points.
constexpr Point kSettingsButton{122, 609};
constexpr Point kChangePlayerButton{842, 609};
constexpr Point kRecordsButton{122, 668};
constexpr Point kCreditsButton{325, 668};
constexpr Point kExitButton{842, 668};
constexpr Point kSettingsOkButton{379, 627};
constexpr Point kMusicKnob{634, 272};
constexpr Point kNewPlayerOkButton{379, 443};
constexpr Point kRecordsMenuButton{482, 690};
constexpr Point kCreditsBackButton{483, 659};
constexpr Point kExitYesButton{379, 410};
// A point of the Yes button's face beside its caption, blue once the question shows.
constexpr Point kExitYesFace{310, 410};
// The menu's Settings button shows beside the settings popup in the state the
// click that opened the popup left it: hovered, pressed or between the two.
const std::vector<WindowArea> kSettingsButtonBehind{{.left = 24, .top = 580, .width = 186, .height = 54}};
const std::vector<WindowArea> kSettingsButtonBehindInFullScreen{
    {.left = 26, .top = 615, .width = 198, .height = 58}};
// Full screen covers the desktop with the 1024x768 mode, where the layouts'
// points are the window's own.
constexpr Point kFullScreenBox{497, 150};
constexpr Point kFullScreenYesFace{325, 447};
constexpr Point kFullScreenSettingsOk{402, 664};
constexpr Point kFullScreenSettingsCancel{621, 664};
constexpr Point kFullScreenExit{894, 709};
constexpr Point kFullScreenExitYes{402, 435};
constexpr Point kFullScreenExitYesFace{330, 435};
// The settings and the display mode's question in full screen.
constexpr Point kFullScreenBoxInFullScreen{527, 159};
constexpr Point kFullScreenYes{401, 447};

std::string Describe(Point point) {
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// How far OpenGL's pictures may stray from the software device's: most pixels
// differ by a few levels, a handful along the logo's edges by more.
constexpr kol::testing::PictureTolerance kOpenGLTolerance{.channelDistance = 16, .differingPixels = 64};

// Whether the point shows the blue of a button's face (a button that no
// popup dims), where the window's pictures show none.
bool IsButtonBlue(const Picture& picture, Point point) {
    if (point.x >= picture.width || point.y >= picture.height) {
        return false;
    }
    const uint8_t* pixel = picture.At(point.x, point.y);
    return pixel[2] > 160 && pixel[0] < 120;
}

// Each step waits for the picture its input leads to before the next input:
// a loaded machine makes the game slower, never the test wrong.
class GameRunFixture : public GameProgramTest {
protected:
    explicit GameRunFixture(Renderer renderer) : GameProgramTest(renderer) {}

    bool LogHas(const std::string& text) const { return installation_.LogHas(text); }
    void WaitForLog(const std::string& text) const {
        WaitFor("The log's line \"" + text + "\"", GetStepTimeout(), [&] { return LogHas(text); });
    }

    Picture Settle() const {
        Window().ParkPointer();
        return Window().CaptureSettled();
    }

    void Click(Point point) const { Window().ClickAndWaitForChange(point.x, point.y); }
    // A click, then the picture it leads to.
    void ClickTo(Point point, const std::string& picture) const {
        Click(point);
        ExpectScreen(picture);
    }

    // Waits until the point shows a button's blue, as once its popup is open,
    // or no longer shows it, as once its popup has closed.
    void WaitForButton(Point point, bool shown = true) const {
        WaitFor(std::string(shown ? "The blue" : "The end of the blue") + " of a button's face at " +
                    Describe(point),
                GetStepTimeout(), [&] { return IsButtonBlue(Window().Capture(), point) == shown; });
    }

    // The window comes to show the reference picture, the pointer at rest.
    // With KOL_UPDATE_GOLDEN=1 an exact comparison (the software device's)
    // rewrites the reference with the settled picture instead.
    // The areas left out are black in the reference.
    void ExpectScreen(const std::string& name, const kol::testing::PictureTolerance& tolerance = {},
                      std::vector<WindowArea> leftOut = {}) const {
        leftOut.insert(leftOut.end(), leftOutOfEveryPicture_.begin(), leftOutOfEveryPicture_.end());
        const std::string path = GetReferencePath(name);
        const char* update = std::getenv("KOL_UPDATE_GOLDEN");
        const bool exact = tolerance.channelDistance == 0 && tolerance.differingPixels == 0;
        if (exact && update != nullptr && std::string(update) == "1") {
            ExpectReferencePicture(path, LeaveOut(Settle(), leftOut));
            return;
        }
        Window().ParkPointer();
        const Picture reference = kol::testing::ReadPng(path, 3);
        ASSERT_FALSE(reference.pixels.empty()) << "no reference picture " << path;
        // Fails the test when the window does not come to show it.
        Window().WaitForPicture(reference, tolerance, GetStepTimeout(), name, leftOut);
        // The screen that drew it takes input once its opening has ended.
        Window().CaptureSettled();
    }

    // The menu of a first start, then its settings.
    void OpenSettingsOnFirstStart(const kol::testing::PictureTolerance& tolerance = {}) const {
        ExpectScreen("menu_first_start.png", tolerance);
        Click(kSettingsButton);
        ExpectScreen("settings_first_start.png", tolerance, kSettingsButtonBehind);
    }

    // Waits until the window is the width, as a change of display mode makes it.
    void WaitForWidth(int width) const {
        WaitFor("A window " + std::to_string(width) + " pixels wide", GetStepTimeout(),
                [&] { return Window().Capture().width == width; });
    }

    // Exit, then Yes once the question has opened: the game ends in order.
    void ExitThroughMenu(Point exit = kExitButton, Point yes = kExitYesButton, Point yesFace = kExitYesFace) {
        Click(exit);
        WaitForButton(yesFace);
        // The question takes a click once its opening has ended.
        Window().CaptureSettled();
        Window().Click(yes.x, yes.y);
        ExpectOrderlyEnd();
    }

    void ExpectOrderlyEnd() {
        if (Game().IsRunning()) {
            EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0) << "The game did not end in order";
        }
        EXPECT_FALSE(fs::exists(installation_.GetGuardFile()));
        EXPECT_TRUE(LogHas("Game safe run finished."));
    }

    // The full-screen box of the settings switched on and kept by a click on
    // the question's Yes; switched off (the window asks nothing); switched on
    // again and left to the question's countdown, which takes the window
    // back. Each mode shows the whole picture at its own size, and the clicks
    // land on the buttons that picture shows.
    void SwitchFullScreenOnAndOff(const kol::testing::PictureTolerance& tolerance) {
        ASSERT_NO_FATAL_FAILURE(StartToMenu());
        OpenSettingsOnFirstStart(tolerance);

        Click(kFullScreenBox);
        WaitForWidth(1024);
        WaitForButton(kFullScreenYesFace);
        Window().Click(kFullScreenYes.x, kFullScreenYes.y);
        WaitForButton(kFullScreenYesFace, false);
        ExpectScreen("settings_full_screen.png", tolerance, kSettingsButtonBehindInFullScreen);

        Click(kFullScreenBoxInFullScreen);
        WaitForWidth(965);
        ExpectScreen("settings_first_start.png", tolerance, kSettingsButtonBehind);

        Click(kFullScreenBox);
        WaitForWidth(1024);
        WaitForButton(kFullScreenYesFace);
        WaitForWidth(965);
        ExpectScreen("settings_first_start.png", tolerance, kSettingsButtonBehind);
    }

    // The cursor at the parked pointer: a machine that the game finds too slow
    // for its drawn cursor (a loaded one, or Mesa's rasteriser) gets the
    // system's, which the X server's pictures leave out.
    const std::vector<WindowArea> leftOutOfEveryPicture_{{.left = 894, .top = 94, .width = 32, .height = 40}};
};

class GameRun : public GameRunFixture {
protected:
    GameRun() : GameRunFixture(Renderer::Software) {}
};

// The whole round of the menu on a first start, then a second start that
// shows the player and the music volume chosen in the first.
TEST_F(GameRun, APlayerGoesRoundTheMenuAndTheNextStartRemembers) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    OpenSettingsOnFirstStart();
    Window().Drag(kMusicKnob.x, kMusicKnob.y, kMusicKnob.x - 100, kMusicKnob.y);
    ExpectScreen("settings_music_lowered.png", {}, kSettingsButtonBehind);
    ClickTo(kSettingsOkButton, "menu_first_start.png");

    // Without a profile the player change asks for a new player's name.
    ClickTo(kChangePlayerButton, "new_player.png");
    Window().PressKey("BackSpace", 6);
    Window().Type("Alice");
    ClickTo(kNewPlayerOkButton, "menu_second_start.png");

    ClickTo(kRecordsButton, "records.png");
    ClickTo(kRecordsMenuButton, "menu_second_start.png");
    // The credits roll their names and never come to rest: their Back
    // button tells that they show.
    Click(kCreditsButton);
    WaitForButton(kCreditsBackButton);
    Window().Click(kCreditsBackButton.x, kCreditsBackButton.y);
    ExpectScreen("menu_second_start.png");
    ExitThroughMenu();

    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ExpectScreen("menu_second_start.png");
    Click(kSettingsButton);
    ExpectScreen("settings_second_start.png", {}, kSettingsButtonBehind);
    ClickTo(kSettingsOkButton, "menu_second_start.png");
    ExitThroughMenu();
}

TEST_F(GameRun, FullScreenIsKeptForTheNextStart) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    OpenSettingsOnFirstStart();
    Click(kFullScreenBox);
    WaitForWidth(1024);
    // Yes, the default answer, to keeping the new mode once its question
    // shows, before its countdown of a few seconds takes the mode back.
    WaitForButton(kFullScreenYesFace);
    Window().PressKey("Return");
    WaitForButton(kFullScreenYesFace, false);
    EXPECT_EQ(Settle().width, 1024);
    // OK closes the settings: their Cancel button's place shows the menu's background.
    Click(kFullScreenSettingsOk);
    WaitForButton(kFullScreenSettingsCancel, false);
    Window().CaptureSettled();
    ExitThroughMenu(kFullScreenExit, kFullScreenExitYes, kFullScreenExitYesFace);

    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    WaitForWidth(1024);
    EXPECT_EQ(Settle().height, 768);
    Game().Signal(SIGTERM);
    ExpectOrderlyEnd();
}

TEST_F(GameRun, FullScreenSwitchedInTheSettingsShowsTheWholePictureBothWays) {
    if (!serverReady_) {
        return;
    }
    SwitchFullScreenOnAndOff({});
}

TEST_F(GameRun, ATerminationDuringTheIntroEndsTheGameInOrder) {
    if (!serverReady_) {
        return;
    }
    Start();
    WaitForLog("Showing the intro.");
    Game().Signal(SIGTERM);
    ExpectOrderlyEnd();
    EXPECT_FALSE(LogHas("Showing the menu."));
}

TEST_F(GameRun, ASecondCopyHandsOverToTheRunningOne) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    ExpectScreen("menu_first_start.png");

    ProgramProcess second(installation_.GetProgramPath());
    EXPECT_EQ(second.WaitForExit(GetStepTimeout()), 0);
    EXPECT_EQ(GameWindow::CountGameWindows(), 1);
    // The first copy still plays: its menu answers.
    ExitThroughMenu();
}

// A 1280x1024 desktop whose X server offers that one mode, outside the game's
// rules: the window takes the art's 1024x768, where the layouts' points are
// the window's own; full screen shows that picture at 1280x960 between black
// bars of 32 rows, where a layout point (x, y) lies at (1.25 x, 32 + 1.25 y).
class GameRunOnASingleModeDesktop : public GameRun {
protected:
    void SetUp() override { serverReady_ = server_.Start("1280x1024"); }

    static constexpr Point kSettingsButtonUnshrunk{129, 646};
    static constexpr Point kFullScreenBoxUnshrunk{527, 159};
    static constexpr Point kFullScreenYesBetweenBars{501, 591};
    static constexpr Point kFullScreenYesFaceBetweenBars{406, 591};
    static constexpr Point kSettingsOkBetweenBars{503, 862};
    static constexpr int kBar = 32;
};

// Full screen is shown through the middle buffer or, once the device finds it
// too slow, stretched by the window: the picture between the bars is compared
// with the window's at the centres of the blocks its pixels become.
TEST_F(GameRunOnASingleModeDesktop, TheWindowTakesTheArtsSizeAndFullScreenKeepsItsShapeBetweenBars) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    WaitForWidth(1024);
    EXPECT_EQ(Window().Capture().height, 768);
    ExpectScreen("menu_unshrunk.png");

    Click(kSettingsButtonUnshrunk);
    Click(kFullScreenBoxUnshrunk);
    WaitForWidth(1280);
    WaitForButton(kFullScreenYesFaceBetweenBars);
    Window().Click(kFullScreenYesBetweenBars.x, kFullScreenYesBetweenBars.y);
    WaitForButton(kFullScreenYesFaceBetweenBars, false);
    // Yes was hit: the question's countdown would have taken the window back.
    ASSERT_EQ(Settle().width, 1280);
    Click(kSettingsOkBetweenBars);

    const Picture windowed = kol::testing::ReadPng(GetReferencePath("menu_unshrunk.png"), 3);
    ASSERT_EQ(windowed.width, 1024);
    const auto differingSamples = [&](const Picture& full) {
        int differing = 0;
        for (int y = 0; y < windowed.height; ++y) {
            for (int x = 0; x < windowed.width; ++x) {
                const int fx = (2 * x + 1) * full.width / (2 * windowed.width);
                const int fy = kBar + (2 * y + 1) * (full.height - 2 * kBar) / (2 * windowed.height);
                differing += kol::testing::ChannelDistance(windowed.At(x, y), full.At(fx, fy)) > 24 ? 1 : 0;
            }
        }
        return differing;
    };
    const int allowed = windowed.width * windowed.height / 50;
    Picture full;
    int differing = -1;
    EXPECT_TRUE(WaitUntil(GetStepTimeout(),
                          [&] {
                              full = Settle();
                              if (full.width != 1280 || full.height != 1024) {
                                  return false;
                              }
                              differing = differingSamples(full);
                              return differing <= allowed;
                          }))
        << differing << " samples differ from the window's menu";
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(full.height, 1024);
    for (const int row : {0, kBar - 1, full.height - kBar, full.height - 1}) {
        for (const int x : {0, full.width / 2, full.width - 1}) {
            const uint8_t* pixel = full.At(x, row);
            EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0) << x << ", " << row;
        }
    }
    Game().Signal(SIGTERM);
    ExpectOrderlyEnd();
}

// OpenGL through Mesa draws the menu as the software device does, within a
// small tolerance for the rounding of its filtering and blending.
class GameRunOnOpenGL : public GameRunFixture {
protected:
    GameRunOnOpenGL() : GameRunFixture(Renderer::OpenGL) {
        // Mesa's driver, unloaded as the game closes its display, leaves
        // blocks behind whose allocating code can no longer be named, so the
        // leak check cannot tell them from the game's own; the same run on the
        // software device checks the game's leaks.
        const char* options = std::getenv("ASAN_OPTIONS");
        environment_.Set("ASAN_OPTIONS", std::string(options != nullptr ? options : "") + ":detect_leaks=0");
    }

    kol::testing::ScopedEnvironment environment_;
};

TEST_F(GameRunOnOpenGL, FullScreenSwitchedInTheSettingsShowsTheWholePictureBothWays) {
    if (!serverReady_) {
        return;
    }
    SwitchFullScreenOnAndOff(kOpenGLTolerance);
}

TEST_F(GameRunOnOpenGL, TheMenuLooksAsOnTheSoftwareDevice) {
    if (!serverReady_) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(StartToMenu());
    EXPECT_TRUE(LogHas("OpenGL Renderer: "));
    ExpectScreen("menu_first_start.png", kOpenGLTolerance);
    ExitThroughMenu();
}

}  // namespace
}  // namespace Ombrion::testing
