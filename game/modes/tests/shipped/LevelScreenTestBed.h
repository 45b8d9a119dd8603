#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/board/cells/CellDrawerConstructField.h"
#include "game/board/cells/CellDrawerFrameContour.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawer.h"
#include "game/modes/tests/GameScreenTestBed.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/PanelMoveAnimation.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The board's build-up and the drawing-in of its frame have ended.
inline bool IsBuiltUp(const FieldDrawer& field) {
    for (int layer = 0; layer < FieldDrawer::kLayerCount; ++layer) {
        for (const kol::RefCounterPtr<CellDrawer>& drawer : field.GetLayer(layer)) {
            if (dynamic_cast<const CellDrawerConstructField*>(drawer.Get()) != nullptr ||
                dynamic_cast<const CellDrawerFrameContour*>(drawer.Get()) != nullptr) {
                return false;
            }
        }
    }
    return true;
}

// A shipped level screen as the main screen of a screen manager on a context
// without a display, over the test game state, with the game state's events
// recorded and the how-to-play popups switched off (they have tests of their
// own). Its steps run the main loop a twentieth of a second at a time; the
// popups it shows are answered by the test's queued answers.
template <typename LevelScreen>
class LevelScreenTestBed : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    // Changes the bed (its game state) before the screen is made.
    using Preparation = std::function<void(ShippedPanelBed&)>;

    LevelScreenTestBed(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : bed(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::InitializeRuntimeEnvironment(true, false);
        if (prepare) {
            prepare(bed);
        }
        frameSubscription_ = kol::EventSubscription(*Context().GetRenderer(), &frameClock);
        eventSubscription_ = kol::EventSubscription(State(), &events);
        State().SetTutorialDisabled(true);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<QueuedActionsScreen<LevelScreen>>(manager, shell, bed.GetStatePtr(),
                                                                kol::ProgressInfo());
        answerer.actions = &screen->actions;
        answerer.manager = manager.Get();
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
        manager->ShowScreen(screen, false, 0.0);
        screen->Show(0);
    }
    ~LevelScreenTestBed() override {
        kol::InitializeRuntimeEnvironment(false, false);
        ReleaseScreens();
    }

    // Lets go of the screen and the manager as the program's end does; the
    // bed holds neither afterwards.
    void ReleaseScreens() {
        answerSubscription_.Reset();
        if (manager) {
            manager->ReleaseScreens();
        }
        screen.Reset();
        manager.Reset();
    }

    // One step of the main loop, with the action run first inside it.
    void RunInLoop(std::function<void()> action = [] {}) {
        screen->actions.push_back(std::move(action));
        Context().Fire(&kol::GameContextEventSink::OnStepRequested, Context(), kStep);
    }
    // Steps until the condition holds; false when it did not within the steps.
    bool StepUntil(const std::function<bool()>& condition, int steps = 400) {
        for (int i = 0; i < steps && !condition(); ++i) {
            RunInLoop();
        }
        return condition();
    }
    // An answer that closes the popup with the command.
    void AnswerCommand(const std::string& command, std::function<void(kol::TModalScreen&)> before = nullptr) {
        answerer.answers.push_back([command, before](kol::TModalScreen& popup) {
            if (before) {
                before(popup);
            }
            popup.CloseWithResult(kol::ModalResult::MakeCommand(command));
        });
    }

    // No panel around the board slides.
    bool ArePanelsStill() const {
        return std::all_of(screen->GetPanelAnimations().begin(), screen->GetPanelAnimations().end(),
                           [](const kol::RefCounterPtr<PanelMoveAnimation>& panel) {
                               return panel->GetDirection() == PanelMoveAnimation::Direction::Still;
                           });
    }

    kol::GameContext& Context() const { return bed.GetContext(); }
    GameState& State() const { return bed.GetState(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    ShippedPanelBed bed;
    FrameClock frameClock{clock};
    ProgressEventRecorder events;
    TestShell shell;
    PopupAnswerer answerer;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<QueuedActionsScreen<LevelScreen>> screen;

private:
    kol::EventSubscription frameSubscription_;
    kol::EventSubscription eventSubscription_;
    kol::EventSubscription answerSubscription_;
};

}  // namespace Ombrion::testing
