#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/screens/CustomTransitionRegistry.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TText.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/BackgroundScreenStyler.h"
#include "game/ui/PopupTransitionFactory.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/testing/ShippedPanelBed.h"
#include "host/win/Window.h"

namespace Ombrion {
namespace {

using kol::testing::RunProgram;

// A main screen that runs a step once, from its first update.
class StartingScreen : public kol::Screen {
public:
    using Screen::Screen;

    void Update() override {
        Screen::Update();
        if (start) {
            std::exchange(start, nullptr)();
        }
    }

    std::function<void()> start;
};

// Runs a step at every update of the screen it listens to.
class UpdateListener : public kol::ScreenEventSink {
public:
    void OnScreenUpdate(kol::Screen* /*screen*/, float /*seconds*/) override { step(); }

    std::function<void()> step;
};

// The shipped tutorial popup, shown modally in the game's own window on a
// private Xvfb, with the game's popup transition: xdotool ticks its
// "don't show again" and then clicks into it, as a player would.
class TutorialXServerTest : public kol::testing::SdlXServerTest {
protected:
    void SetUp() override {
        SdlXServerTest::SetUp();
        if (!IsServerReady()) {
            return;
        }
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "0", "0"}), 0);
        environment_ = std::make_unique<kol::testing::GameContextTestEnvironment>(false);
        testing::InstallShippedData(environment_->GetData(), KOL_SHIPPED_DATA_ROOT);
        stylers_ = std::make_unique<GameScreenStylers>();
        context_ = kol::MakeRef<kol::GameContext>();
        manager_ = kol::MakeRef<kol::ScreenManager>(context_);
        kol::CustomTransitionRegistry::GetInstance()->Register(kol::MakeRef<PopupTransitionFactory>());
        main_ = kol::MakeRef<StartingScreen>(context_);
        manager_->ShowScreen(main_, false, 0.0);
        state_ = testing::MakeTestGameState();
    }

    void TearDown() override {
        if (manager_) {
            manager_->ReleaseScreens();
        }
        main_.Reset();
        manager_.Reset();
        context_.Reset();
        state_.Reset();
        stylers_.reset();
        environment_.reset();
        SdlXServerTest::TearDown();
    }

    // A left click at the world point of the popup, through the X server.
    void ClickAt(const TutorialPopup& popup, const kol::FloatPoint& world) const {
        const kol::FloatPoint window = MapScreenPointToWindow(popup, world);
        host::win::Point point{static_cast<int>(window.x), static_cast<int>(window.y)};
        ASSERT_TRUE(host::win::ClientToScreen(context_->GetWindow()->GetHandle(), point));
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y),
                              "click", "1"}),
                  0);
    }

    static kol::FloatPoint CentreOf(const kol::FloatRect& rect) {
        return {(rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f};
    }

    std::unique_ptr<kol::testing::GameContextTestEnvironment> environment_;
    // The popup's frame, as the game draws it.
    std::unique_ptr<GameScreenStylers> stylers_;
    kol::RefCounterPtr<kol::GameContext> context_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<StartingScreen> main_;
    kol::RefCounterPtr<GameState> state_;
};

TEST_F(TutorialXServerTest, DontShowTickedInTheRealWindowSwitchesTheTutorialOffWhenThePopupCloses) {
    if (!IsServerReady()) {
        return;
    }
    FocusWindow(*context_->GetWindow());
    const auto pattern = kol::MakeRef<TutorialPopup>(context_, state_, kol::ProgressInfo());
    const kol::RefCounterPtr<TutorialPopup> popup =
        ShowTutorialPopup("", {0, 0}, *pattern, "howtoplay_match");
    popup->PlaceAt({}, {512.0f, 384.0f}, kol::kAnchorNone, kol::kAnchorNone);
    kol::RefCounterPtr<kol::TCheckBox> dontShow;
    ASSERT_TRUE(popup->GetObjects().FindObject(TutorialPopup::kDontShowName, dontShow));
    kol::RefCounterPtr<kol::TText> message;
    ASSERT_TRUE(popup->GetObjects().FindObject("Message", message));
    ASSERT_FALSE(state_->IsTutorialDisabled());

    // Once the popup is open the check box is clicked; once it shows ticked,
    // the text, which closes the popup.
    enum class Stage { Opening, Ticking, Closing };
    Stage stage = Stage::Opening;
    bool disabledBeforeClose = true;
    UpdateListener listener;
    listener.step = [&] {
        if (stage == Stage::Opening && popup->IsActive()) {
            stage = Stage::Ticking;
            ClickAt(*popup, CentreOf(dontShow->GetGraphic()->GetBounds(true)));
        } else if (stage == Stage::Ticking && dontShow->IsChecked()) {
            stage = Stage::Closing;
            disabledBeforeClose = state_->IsTutorialDisabled();
            ClickAt(*popup, CentreOf(message->GetTextGraphic().GetBounds(true)));
        }
    };
    const kol::EventSubscription subscription(popup->GetEventSource(), &listener);
    // The popup's time-out is the deadline: a click that never arrives leaves it to close by itself.
    main_->start = [&] { manager_->ShowModal(popup, false, 20.0); };
    manager_->GetLoopRunner()->GetLoop().Step(0.0f);

    EXPECT_EQ(stage, Stage::Closing);
    EXPECT_TRUE(dontShow->IsChecked());
    EXPECT_FALSE(disabledBeforeClose);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->GetResult(), (kol::ModalResult{kol::ModalResult::kOk, std::string()}));
    EXPECT_TRUE(state_->IsTutorialDisabled());
}

}  // namespace
}  // namespace Ombrion
