/*
 * Checks that a modal popup in the game's own window on an X server closes on a real Escape key
 * and on a real left click outside it, both times with an empty result. SetUp builds the test
 * data, the context, the screen manager, a scripted main screen and the popup, but only when the
 * server is ready, and each test returns early otherwise. ShowPopupAndThen chains scripted
 * updates: the main screen's next update opens the popup modally, and the popup's second update
 * after that runs the input action. The single loop step only returns once the modal popup has
 * closed or its ten seconds have run out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/tests/ScreenManagerTestSupport.h"
#include "host/win/Window.h"

namespace kol {
namespace {

using testing::RunProgram;
using testing::ScriptedPopup;
using testing::ScriptedScreen;

// The game's own window on a private Xvfb: a popup over the main screen is
// closed by what xdotool types and clicks into the window.
class ModalXServerTest : public testing::SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        // Puts the pointer at the screen's origin before the window exists, so each run starts
        // from the same pointer position.
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "0", "0"}), 0);
        environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
        environment_->GetData().WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
            "<Renderer><UseGL>false</UseGL></Renderer></GameContext>");
        // The popup is 200 x 100 and centred, so a click at the window's corner (5, 5) lands
        // outside it.
        environment_->GetData().WriteGameData(
            "xml/screens.xml",
            "<screens><Popup><Width>200</Width><Height>100</Height><Position>center,center</Position>"
            "<Center>0.5,0.5</Center></Popup></screens>");
        context_ = MakeRef<GameContext>();
        manager_ = MakeRef<ScreenManager>(context_);
        main_ = MakeRef<ScriptedScreen>(context_);
        // The main screen is shown first so that the popup opens over it and the main screen can
        // become active again afterwards.
        manager_->ShowScreen(main_, false, 0.0);
        popup_ = MakeRef<ScriptedPopup>(
            context_, ScreenDescription::Find("screens/Popup", ScreenKind::Popup, nullptr), ProgressInfo());
    }

    void TearDown() override {
        // The manager is null when SetUp returned early because the server was not ready.
        if (manager_) {
            manager_->ReleaseScreens();
        }
        popup_.Reset();
        main_.Reset();
        manager_.Reset();
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    // Runs the popup modally; once it is open, the action sends real input.
    // The popup stays shown when the input never arrives within ten seconds.
    void ShowPopupAndThen(const std::function<void()>& action) {
        // Two popup updates after now leaves the popup time to become active before the input is
        // sent.
        popup_->script.At(popup_->script.updates + 2, action);
        main_->script.At(main_->script.updates + 1, [&] { manager_->ShowModal(popup_, false, 10.0); });
        // Runs one frame. The main screen's update calls ShowModal, which runs its own loop until
        // the popup closes, so this call returns only afterwards.
        manager_->GetLoopRunner()->GetLoop().Step(0.0f);
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> manager_;
    RefCounterPtr<ScriptedScreen> main_;
    RefCounterPtr<ScriptedPopup> popup_;
};

TEST_F(ModalXServerTest, ARealEscapeKeyAndARealClickOutsideCloseThePopup) {
    if (!IsServerReady()) {
        return;
    }
    // Keyboard events from xdotool go to the focused window, so the window needs focus before
    // Escape is typed.
    FocusWindow(*context_->GetWindow());
    bool activeWhenTyped = false;
    ShowPopupAndThen([&] {
        activeWhenTyped = popup_->IsActive();
        ASSERT_EQ(RunProgram({"xdotool", "key", "Escape"}), 0);
    });
    EXPECT_TRUE(activeWhenTyped);
    EXPECT_FALSE(popup_->IsShown());
    // Escape closes the popup without giving it a result, so the result stays default-constructed.
    EXPECT_EQ(popup_->GetResult(), ModalResult{});

    ShowPopupAndThen([&] {
        // (5, 5) is in client coordinates, and xdotool needs screen coordinates, so the point is
        // converted first.
        host::win::Point corner{5, 5};
        ASSERT_TRUE(host::win::ClientToScreen(context_->GetWindow()->GetHandle(), corner));
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(corner.x), std::to_string(corner.y),
                              "click", "1"}),
                  0);
    });
    EXPECT_FALSE(popup_->IsShown());
    EXPECT_EQ(popup_->GetResult(), ModalResult{});
    // Closing the modal popup hands activity back to the screen underneath.
    EXPECT_TRUE(main_->IsActive());
}

}  // namespace
}  // namespace kol
