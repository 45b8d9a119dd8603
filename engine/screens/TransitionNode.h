#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TransitionTrigger.h"

namespace kol::impl {

// One link of a transition sequence's chain, newest first: a transition, the
// older node before it and an optional trigger. The chain decides which
// transitions run (IsSettled), in which order they are drawn, and drops
// older links once nothing needs them. The node relays its screen's events,
// following the screen when it replaces itself.
class TransitionNode : public RefCounter, public ScreenEventRelay {
public:
    TransitionNode(const RefCounterPtr<ScreenTransition>& transition,
                   const RefCounterPtr<TransitionNode>& older,
                   const RefCounterPtr<TransitionTrigger>& trigger);
    TransitionNode(const TransitionNode&) = delete;
    TransitionNode& operator=(const TransitionNode&) = delete;

    // Whether the transition may run: its trigger is released, and the older
    // node may run and, unless it is done, is overlapped: this transition
    // still blends (a fade or move in), or the older one is still closing.
    // A full-cover transition (a colour fade) waits until the older is done.
    bool IsSettled() const;
    // It may run and its transition has finished.
    bool IsDone() const;

    // Updates the older chain first, then this transition when it may run;
    // once it runs, the older chain goes unless this is an opening
    // transition still blending over it.
    void UpdateChain();
    // The screens of the nodes that may run, oldest first.
    void PrepareRenderChain();
    // Draws what shows: the older chain under a transition that still
    // blends, each node that may run, older ones over newer ones otherwise.
    void RenderChain();
    // The screens of the opening transitions, oldest first.
    void SetActiveChain(bool active);
    // The screen of the newest opening transition from this node on, or null.
    Screen* FindOpeningScreen() const;

    const RefCounterPtr<ScreenTransition>& GetTransition() const { return transition_; }
    const RefCounterPtr<TransitionNode>& GetOlder() const { return older_; }

    void OnScreenReplaced(Screen* screen, Screen* replacement) override;

private:
    RefCounterPtr<ScreenTransition> transition_;
    RefCounterPtr<TransitionNode> older_;
    RefCounterPtr<TransitionTrigger> trigger_;
    EventSubscription screenSubscription_;
};

}  // namespace kol::impl
