#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/screens/CompositeScreen.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/ModalLoop.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenList.h"
#include "engine/screens/TransitionSequence.h"
#include "engine/stdscreens/CursorScreen.h"
#include "engine/stdscreens/ScreenShade.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/MessageDescription.h"

namespace kol {

class ScreenManager;
class StandardScreenFactory;

namespace impl {

// The screen the main loop runs over: it updates and draws the manager's
// layers, bottom up: the main screen sequence, the popup layer, the overlay
// layer and the cursor layer. Active from construction on.
class SuperScreen : public Screen {
public:
    // The manager owns the root screen and outlives it.
    SuperScreen(const RefCounterPtr<GameContext>& context, ScreenManager& manager);

    // Replaces itself with a new root over the same manager.
    void Reload(ProgressInfo progress) override;
    // Asks for the standard cursor, updates the visible layers, lets the
    // manager keep house, then updates the cursor layer.
    void Update() override;
    void PrepareRender() override;
    // A layer is drawn only while every layer over it is transparent; the
    // overlay and cursor layers always. No frame stamp of its own.
    void Render() override;

private:
    ScreenManager& manager_;
};

}  // namespace impl

// Owns what is on screen and runs it. Four layers are drawn bottom up: the
// main screen sequence, the popup layer (popups with their own transitions,
// and the shades under them), the overlay layer and the cursor layer; the
// root screen draws them and the loop runner runs loops over it. The game
// shows its main screens with ShowScreen and its popups with ShowModal;
// each runs a loop until its screen closes. Listeners of GetScreenEvents
// hear the events of every screen of the three lower layers. Main thread only.
class ScreenManager : public RefCounter, public WindowEventSink, public GameContextEventSink {
public:
    // Ends a loop run once every transition of the main sequence and of the
    // popup layer may run and has finished.
    class WaitTransitionsExitCondition : public ModalLoopExitCondition, public ScreenPredicate {
    public:
        explicit WaitTransitionsExitCondition(ScreenManager& manager) : manager_(manager) {}

        bool ShouldExit() override;
        // True for a transition sequence whose newest transition has yet to run or finish.
        bool Matches(Screen& screen) override;

    private:
        ScreenManager& manager_;
    };

    explicit ScreenManager(const RefCounterPtr<GameContext>& context);
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Makes the screen the main screen (the old one closes with its close
    // transition, the new one opens with its open transition) and, with run,
    // runs the loop until it closes (show parameter 0). The current main
    // screen is run again with show parameter 1. Forgets the screens that
    // pending modal runs would activate again. Nothing after ReleaseScreens.
    void ShowScreen(const RefCounterPtr<Screen>& screen, bool run, double duration);
    // Runs the popup modally in the popup layer until it closes or the
    // duration (0: none) is over, over a shade of its own when asked; the
    // screens below stand still meanwhile. The caller then reads the popup's
    // result. While the game is not running, nothing is shown and the popup
    // answers none.
    void ShowModal(const RefCounterPtr<TModalScreen>& popup, bool withShade, double duration);
    // Shows a message box of the standard "Message" layout for the message,
    // shaded, and answers the kind of its result. Without that layout it
    // answers at once what the default button would: OK 1, Yes 2, No 3,
    // anything else 0.
    int32_t ShowMessage(const MessageDescription& message, double duration);
    // A message with the header "Common/Attention", the text and an OK button.
    void ShowAttention(const std::string& text);
    // Made on first use; gone after ReleaseScreens until asked for again.
    StandardScreenFactory& GetStandardScreens();

    // Wraps the popup in a transition sequence that opens it, in the popup
    // layer; the entry's id.
    int32_t AddToPopupLayer(const RefCounterPtr<Screen>& popup);
    // Takes the entry out at once, or closes it with its close transition and
    // lets the housekeeping take it out once that has finished.
    void RemoveFromPopupLayer(bool withCloseTransition, int32_t id);
    // Deactivates the screen of the sequence's newest opening transition, then
    // starts its close transition.
    void CloseSequence(impl::TransitionSequence& sequence);
    // Deactivates the active main sequence and popups and remembers them.
    void PushModalState();
    // Activates the screens of the newest remembered state again.
    void PopModalState();

    // The debug reload: the active overlays, else the whole screen stack
    // below them (the popups are dropped), else the active popups.
    void ReloadScreens();
    // Lets go of the layers, the root and the runner, so that the screens
    // and the context may go although they refer to each other.
    void ReleaseScreens();

    // Paints the last state while no loop frame draws (the window is inactive).
    void OnPaint(Window* window) override;
    // Lets go of unused fonts and graphics and of every cached standard screen.
    void OnReleaseResources(Window* window) override;
    void OnStepRequested(GameContext& context, float seconds) override;
    void OnPumpRequested(GameContext& context) override;

    GameContext& GetContext() const { return *context_; }
    const RefCounterPtr<GameContext>& GetContextPtr() const { return context_; }
    EventSourceT<ScreenEventSink>& GetScreenEvents() { return relay_; }
    // Null after ReleaseScreens.
    GameLoopRunner* GetLoopRunner() const { return runner_.Get(); }
    impl::TransitionSequence* GetMainSequence() const { return mainSequence_.Get(); }
    CompositeScreen* GetPopupLayer() const { return popupLayer_.Get(); }
    CompositeScreen* GetOverlayLayer() const { return overlayLayer_.Get(); }
    impl::CursorScreen* GetCursorLayer() const { return cursorLayer_.Get(); }
    Screen* GetRootScreen() const { return root_.Get(); }
    // The screen of the main sequence's newest transition when it opens; else null.
    Screen* GetCurrentMainScreen() const;

private:
    friend class impl::SuperScreen;

    // The triggers of a shade, which a modal run lets go of when it ends.
    struct ShadeTriggers {
        RefCounterPtr<impl::ModalScreenTransitionTrigger> opening;
        RefCounterPtr<impl::ModalScreenTransitionTrigger> closing;
    };

    ShadeTriggers AddPauseShade(const RefCounterPtr<Screen>& popup);
    // Takes out of both layers every transition sequence that has finished closing.
    void RemoveClosedSequences();
    // The root's housekeeping of every frame.
    void Tick(float seconds);

    RefCounterPtr<GameContext> context_;
    RefCounterPtr<GameLoopRunner> runner_;
    ScreenRefCounterPtr<impl::TransitionSequence> mainSequence_;
    ScreenRefCounterPtr<impl::CursorScreen> cursorLayer_;
    ScreenRefCounterPtr<impl::SuperScreen> root_;
    RefCounterPtr<CompositeScreen> popupLayer_;
    RefCounterPtr<CompositeScreen> overlayLayer_;
    ScreenEventRelay relay_;
    std::unique_ptr<StandardScreenFactory> standardScreens_;
    std::vector<std::vector<ScreenRefCounterPtr<Screen>>> modalStates_;
    bool firstSettled_ = false;
    std::vector<EventSubscription> relaySubscriptions_;
    EventSubscription contextSubscription_;
    EventSubscription windowSubscription_;
};

}  // namespace kol
