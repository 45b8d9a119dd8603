#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/BackgroundScreen.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TCheckBox.h"
#include "engine/ui/TImage.h"
#include "game/modes/testing/PopupScript.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The object of the type and name anywhere in the popup, panels searched.
template <typename T>
T& FindIn(const kol::TModalScreen& popup, const std::string& name) {
    kol::RefCounterPtr<T> object;
    if (!popup.GetObjects().FindObjectRecursive(name, object)) {
        throw std::runtime_error("missing " + name);
    }
    return *object;
}

// A left click on the button as its input core reports one: the popup and
// every listener of the button hear it.
inline void ClickButton(kol::TModalScreen& popup, const std::string& name) {
    kol::TButton& button = FindIn<kol::TButton>(popup, name);
    button.OnCoreClick(button.GetCore(), kol::MouseButtonEvent{});
}

// A screen manager on the shipped data (layouts, art and texts the build lays
// out beside the game), drawn on the software Direct3D 8 device, its main
// screen a plain background that runs the test's steps inside the main loop;
// every popup shown is written down and answered by the test's script.
class PlayModeTestBed : public ::testing::Test {
protected:
    PlayModeTestBed() {
        frameSubscription_ = kol::EventSubscription(*bed.GetContext().GetRenderer(), &frameClock);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<QueuedActionsScreen<kol::testing::BackgroundScreen>>(
            bed.GetContextPtr(), kol::Color{19, 26, 69, 255});
        answerer.actions = &screen->actions;
        answerer.manager = manager.Get();
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
        manager->ShowScreen(screen, false, 0.0);
        screen->Show(0);
        RunInLoop([] {});
    }
    ~PlayModeTestBed() override {
        kol::InitializeRuntimeEnvironment(false, false);
        answerSubscription_.Reset();
        manager->ReleaseScreens();
        screen.Reset();
        manager.Reset();
    }

    // Runs the step inside a frame of the main loop, so that it may show
    // popups modally; returns once they have closed.
    void RunInLoop(std::function<void()> step) {
        screen->actions.push_back(std::move(step));
        bed.GetContext().Fire(&kol::GameContextEventSink::OnStepRequested, bed.GetContext(), 0.05f);
    }
    void Answer(PopupAnswerer::Answer answer) { answerer.answers.push_back(std::move(answer)); }
    // Clicks the popup's button.
    void AnswerClick(const std::string& button) {
        Answer([button](kol::TModalScreen& popup) { ClickButton(popup, button); });
    }
    void AnswerResult(const kol::ModalResult& result) {
        Answer([result](kol::TModalScreen& popup) { popup.CloseWithResult(result); });
    }

    GameState& State() const { return bed.GetState(); }
    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    FrameClock frameClock{clock};
    PopupAnswerer answerer;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<QueuedActionsScreen<kol::testing::BackgroundScreen>> screen;

private:
    kol::EventSubscription frameSubscription_;
    kol::EventSubscription answerSubscription_;
};

}  // namespace Ombrion::testing
