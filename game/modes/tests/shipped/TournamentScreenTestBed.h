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
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/TournamentScreen.h"
#include "game/modes/tests/GameScreenTestBed.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The tournament screen of a test: at each update it first runs the next of
// the test's queued actions.
class TestTournamentScreen : public TournamentScreen {
public:
    using TournamentScreen::TournamentScreen;

    void Update() override {
        if (!actions.empty()) {
            const std::function<void()> action = std::move(actions.front());
            actions.pop_front();
            action();
        }
        TournamentScreen::Update();
    }

    std::deque<std::function<void()>> actions;
};

// The shipped tournament screen as the main screen of a screen manager on a
// context without a display, over the test game state (6 × 6 boards, board
// k of 3 with k tile layers, level k lasts 100 + 10 k s, a collected unit
// scores 3 and gives 0.5 s back, 50 overflow points), with the game state's
// events recorded. The run starts at level index 1: board 0 has no tile and
// would be solved at once. Its steps run the main loop a twentieth of a
// second at a time; the popups it shows are answered by the test's queued
// answers.
class TournamentScreenTestBed : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;
    static constexpr int32_t kFirstLevel = 1;

    // Changes the bed (its game state) before the screen is made.
    using Preparation = std::function<void(ShippedPanelBed&)>;

    TournamentScreenTestBed() : TournamentScreenTestBed(kol::testing::TestRenderer::Recording, nullptr) {}
    TournamentScreenTestBed(kol::testing::TestRenderer renderer, const Preparation& prepare)
        : bed(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::InitializeRuntimeEnvironment(true, false);
        if (prepare) {
            prepare(bed);
        }
        frameSubscription_ = kol::EventSubscription(*Context().GetRenderer(), &frameClock);
        eventSubscription_ = kol::EventSubscription(State(), &events);
        // The how-to-play popups have a test of their own.
        State().SetTutorialDisabled(true);
        Tournament().StartLevel(kFirstLevel);
        manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
        screen = kol::MakeRef<TestTournamentScreen>(manager, shell, bed.GetStatePtr(), kol::ProgressInfo());
        answerer.actions = &screen->actions;
        answerer.manager = manager.Get();
        answerSubscription_ = kol::EventSubscription(manager->GetScreenEvents(), &answerer);
        manager->ShowScreen(screen, false, 0.0);
        screen->Show(0);
    }
    ~TournamentScreenTestBed() override {
        kol::InitializeRuntimeEnvironment(false, false);
        answerSubscription_.Reset();
        // A bonus trail's target holds the screen: a trail still flying would
        // keep it, and its emitters, past the engine's shut-down.
        screen->GetTrails().Clear();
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
    bool StepUntilRunning() {
        return StepUntil([this] { return screen->GetRunState() == TournamentScreen::RunState::Running; });
    }
    bool StepUntilClosed() {
        return StepUntil([this] { return !screen->IsShown(); });
    }
    // The cheat command, taken inside a frame of the main loop.
    void Cheat(const std::string& command) {
        RunInLoop([this, command] { EXPECT_TRUE(screen->HandleCheatCommand(command)); });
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
    // How many times the event was recorded.
    long CountEvents(const std::string& event) const {
        return std::count(events.events.begin(), events.events.end(), event);
    }

    kol::GameContext& Context() const { return bed.GetContext(); }
    GameState& State() const { return bed.GetState(); }
    GameStateTournament& Tournament() const { return bed.GetState().GetTournament(); }

    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock;
    ShippedPanelBed bed;
    FrameClock frameClock{clock};
    ProgressEventRecorder events;
    TestShell shell;
    PopupAnswerer answerer;
    kol::RefCounterPtr<kol::ScreenManager> manager;
    kol::RefCounterPtr<TestTournamentScreen> screen;

private:
    kol::EventSubscription frameSubscription_;
    kol::EventSubscription eventSubscription_;
    kol::EventSubscription answerSubscription_;
};

}  // namespace Ombrion::testing
