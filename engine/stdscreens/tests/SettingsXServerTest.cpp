/*
 * Checks that the settings popup, opened as a modal over a scripted main screen in the game's
 * window on a private X server, disables its resolution button when only one display mode exists.
 * The test writes the settings art and framework settings, then builds the context, the manager
 * and the main screen. One script entry opens the modal, and a single loop step runs it. TearDown
 * releases the screens through the manager first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/tests/SettingsScreenTestSupport.h"

namespace kol {
namespace {

using testing::ScriptedScreen;

// The settings popup over the game's own window on a private Xvfb, whose
// one screen offers a single display mode.
class SettingsXServerTest : public testing::SdlXServerTest {
protected:
    void TearDown() override {
        if (manager_) {
            manager_->ReleaseScreens();
        }
        // References drop in the reverse of their creation, and the environment goes last, before
        // the server fixture.
        main_.Reset();
        manager_.Reset();
        context_.Reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    std::unique_ptr<testing::GameContextTestEnvironment> environment_;
    RefCounterPtr<GameContext> context_;
    RefCounterPtr<ScreenManager> manager_;
    RefCounterPtr<ScriptedScreen> main_;
};

TEST_F(SettingsXServerTest, WithASingleModeTheResolutionButtonIsDisabled) {
    // Without the server the fixture has reported a skip, or a failure with CI set.
    if (!IsServerReady()) {
        return;
    }
    environment_ = std::make_unique<testing::GameContextTestEnvironment>(false);
    testing::WriteSettingsArt(environment_->GetData());
    // The renderer is told not to use GL.
    environment_->GetData().WriteFrameworkSettings(
        testing::SettingsFramework({}, "<Renderer><UseGL>false</UseGL></Renderer>"));
    context_ = MakeRef<GameContext>();
    manager_ = MakeRef<ScreenManager>(context_);
    main_ = MakeRef<ScriptedScreen>(context_);
    manager_->ShowScreen(main_, false, 0.0);
    ASSERT_EQ(context_->GetWindowModeController().GetAvailableVideoModes().size(), 1u);

    const auto settings = MakeRef<SettingsScreen>(*manager_, "framework/Popups/Settings", ProgressInfo());
    // The script's entry at 1 opens the modal; the following zero-time step runs it.
    main_->script.At(1, [&] { manager_->ShowModal(settings, false, 0.3); });
    manager_->GetLoopRunner()->GetLoop().Step(0.0f);

    // A clock past zero shows that the step reached the popup.
    EXPECT_GT(settings->GetClock().time, 0.0f);
    RefCounterPtr<TButton> resolution;
    ASSERT_TRUE(settings->GetObjects().FindObject("Resolution", resolution));
    EXPECT_FALSE(resolution->IsEnabled());
    RefCounterPtr<TText> label;
    ASSERT_TRUE(settings->GetObjects().FindObject("ResolutionLabel", label));
    // The label names the one mode the server offers.
    EXPECT_EQ(label->GetTextGraphic().GetText(), "1280x1024");
}

}  // namespace
}  // namespace kol
