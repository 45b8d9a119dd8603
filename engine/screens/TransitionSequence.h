#pragma once

#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenTransitionDescription.h"
#include "engine/screens/TransitionNode.h"
#include "engine/screens/TransitionTrigger.h"

namespace kol::impl {

// A screen that shows one current screen at a time and animates each change:
// the old screen plays its close transition, the new one its open transition,
// side by side (a cross-fade, a slide) or one after the other (a fade through
// a colour). It keeps a chain of transition nodes, newest first (see
// TransitionNode). Its listeners hear its own events and those of every
// screen in its chain. The main screens, every popup and every shade under a
// popup are shown through one.
class TransitionSequence : public Screen {
public:
    // Starts with the first screen's open transition when there is one.
    TransitionSequence(const RefCounterPtr<GameContext>& context, const RefCounterPtr<Screen>& first,
                       const RefCounterPtr<TransitionTrigger>& trigger);
    TransitionSequence(const TransitionSequence&) = delete;
    TransitionSequence& operator=(const TransitionSequence&) = delete;

    // Closes the current screen, then opens this one with the given
    // description (null: the screen's own). Neither shows nor activates it:
    // the loop that runs it shows it, its open transition activates it.
    void SetScreen(const RefCounterPtr<Screen>& screen, const ScreenTransitionDescription* description,
                   const RefCounterPtr<TransitionTrigger>& trigger);
    // Starts the close transition (description null: the screen's own) of
    // the current screen; nothing when the newest transition is not an
    // opening one.
    void CloseCurrent(const ScreenTransitionDescription* description,
                      const RefCounterPtr<TransitionTrigger>& trigger);

    // Null while the sequence is empty.
    const RefCounterPtr<TransitionNode>& GetNewestNode() const { return newest_; }

    // The screens of the opening transitions, oldest first, then the sequence itself.
    void SetActive(bool active) override;
    // The activity of the screen of the newest opening transition; false without one.
    bool IsActive() const override;
    // True in the middle of any transition; otherwise the current screen's answer.
    bool IsTransparent() const override;
    // The current screen reloads (and replaces itself).
    void Reload(ProgressInfo progress) override;
    void Update() override;
    void PrepareRender() override;
    void Render() override;
    // The relay of the sequence's own events and those of its chain.
    EventSourceT<ScreenEventSink>& GetEventSource() override { return relay_; }

private:
    // The screen of the newest transition when that one opens, else null.
    Screen* GetCurrentScreen() const;
    void Push(const RefCounterPtr<ScreenTransition>& transition,
              const RefCounterPtr<TransitionTrigger>& trigger);
    void RelayEachScreenOnce();

    struct NodeSubscription {
        const TransitionNode* node = nullptr;
        const Screen* screen = nullptr;
        EventSubscription subscription;
    };

    RefCounterPtr<TransitionNode> newest_;
    ScreenEventRelay relay_;
    // The relay's subscriptions, to the sequence's own events and to each
    // node's; declared after the relay, so that they go first.
    EventSubscription ownSubscription_;
    std::vector<NodeSubscription> nodeSubscriptions_;
};

}  // namespace kol::impl
