#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/platform/MouseInputEvent.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/TImage.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/tests/GameScreenTestBed.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/ToolRecord.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The adventure screen of a test: at each update it first runs the next of
// the test's queued actions, and it offers its cheat commands to the test.
class TestAdventureScreen : public AdventureScreen {
public:
    using AdventureScreen::AdventureScreen;

    void Update() override {
        if (!actions.empty()) {
            const std::function<void()> action = std::move(actions.front());
            actions.pop_front();
            action();
        }
        AdventureScreen::Update();
    }

    std::deque<std::function<void()>> actions;
};

// The shipped adventure screen as the main screen of a screen manager on a
// context without a display, over the test game state (6 × 6 boards, level 1
// lasts 60 s), with the game state's events recorded. Its steps run the
// main loop a twentieth of a second at a time; the popups it shows are
// answered by the test's queued answers.
class AdventureScreenTestBed : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;

    // Changes the bed (its game state) before the screen is made.
    using Preparation = std::function<void(ShippedPanelBed&)>;

    AdventureScreenTestBed() : AdventureScreenTestBed(kol::testing::TestRenderer::Recording, nullptr) {}
    AdventureScreenTestBed(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : bed(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::InitializeRuntimeEnvironment(true, false);
        if (prepare) {
            prepare(bed);
        }
        frameSubscription_ = kol::EventSubscription(*Context().GetRenderer(), &frameClock);
        eventSubscription_ = kol::EventSubscription(State(), &events);
        // The how-to-play popups have tests of their own.
        State().SetTutorialDisabled(true);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<TestAdventureScreen>(manager, shell, bed.GetStatePtr(), kol::ProgressInfo());
        answerer.actions = &screen->actions;
        answerer.manager = manager.Get();
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
        manager->ShowScreen(screen, false, 0.0);
        screen->Show(0);
    }
    ~AdventureScreenTestBed() override {
        kol::InitializeRuntimeEnvironment(false, false);
        answerSubscription_.Reset();
        manager->ReleaseScreens();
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
    bool StepUntilPlaying() {
        return StepUntil([this] { return screen->GetRunState() == AdventureScreen::RunState::Playing; });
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

    // The window point of a world point of the screen, as it maps now.
    static kol::WindowPoint MapToWindow(const kol::Screen& on, const kol::FloatPoint& world) {
        return kol::MapWorldToWindow(world,
                                     on.GetWorldProjection()->GetMapping(*on.GetContext().GetWindow()));
    }
    // The window point at the centre of the tool's ready image.
    kol::WindowPoint SlotCentre(int32_t kind) const {
        kol::RefCounterPtr<kol::TImage> active;
        screen->GetObjects().FindObjectRecursive(GetToolName(kind) + "A", active);
        const kol::FloatRect bounds = active->GetBounds();
        return MapToWindow(*screen, {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    }
    // A press or release of the left button at the window point.
    static kol::MouseButtonEvent AtPoint(const kol::WindowPoint& point) {
        kol::MouseButtonEvent event;
        event.event.x = point.x;
        event.event.y = point.y;
        return event;
    }

    kol::GameContext& Context() const { return bed.GetContext(); }
    GameState& State() const { return bed.GetState(); }
    GameStateAdventure& Adventure() const { return bed.GetState().GetAdventure(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    ShippedPanelBed bed;
    FrameClock frameClock{clock};
    ProgressEventRecorder events;
    TestShell shell;
    PopupAnswerer answerer;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<TestAdventureScreen> screen;

private:
    kol::EventSubscription frameSubscription_;
    kol::EventSubscription eventSubscription_;
    kol::EventSubscription answerSubscription_;
};

}  // namespace Ombrion::testing
