#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/media/Sound.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/tests/MenuScreenTestSupport.h"

namespace kol {
namespace {

using Names = std::vector<std::string>;

// A menu of the game that is busy with something of its own at first.
class BusyMenu : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    bool IsReadyForNotices() override { return ready; }

    bool ready = false;
};

// OpenAL Soft reads its drivers once per process: the first device is asked
// for with a driver that does not exist, so that no output device ever opens.
class MenuSoundNoticeTest : public testing::MenuScreenFixture {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(setenv("ALSOFT_DRIVERS", "no-such-driver", 1), 0);
        ASSERT_FALSE(Sound::GetInstance()->IsHardwarePresent());
        ResetFrameworkSingletons();
    }
};

// The first menu that is ready shows the notice; no later menu of the run
// shows it again.
TEST_F(MenuSoundNoticeTest, TheMissingSoundHardwareIsReportedOnceAcrossMenus) {
    StartMenu();
    const auto busy = MakeRef<BusyMenu>(*manager, "framework/Screens/Menu", ProgressInfo());
    bool readyWhenShown = false;
    Answer([&](Screen&) {
        for (int frame = 0; frame < 3; ++frame) {
            main->actions.emplace_back([] {});
        }
        main->actions.emplace_back([&] { busy->ready = true; });
    });
    Answer([&](Screen& box) {
        readyWhenShown = busy->ready;
        CloseWith(ModalResult::kOk)(box);
        main->actions.emplace_back([&] { busy->CloseWithResult({}); });
    });
    RunInLoop([&] { manager->ShowModal(busy, false, 0.0); });
    EXPECT_EQ(answerer->shown, (Names{"menu", "message: No sound"}));
    EXPECT_TRUE(readyWhenShown);

    for (int showing = 0; showing < 2; ++showing) {
        answerer->shown.clear();
        Answer([&](Screen&) {
            main->actions.emplace_back(
                [&] { main->actions.emplace_back([&] { menu->CloseWithResult({}); }); });
        });
        ShowMenu();
        EXPECT_EQ(answerer->shown, Names{"menu"}) << showing;
    }
}

}  // namespace
}  // namespace kol
