/*
 * Runs a screen that changes its shown screen through a chain of transition nodes. SetScreen
 * closes the current screen and pushes an open transition. Each push links a new node in front of
 * the newest one and rebuilds the relay's subscriptions. Update walks the chain, which may prune
 * older links, and then rebuilds the subscriptions again. The current screen is the newest node's
 * screen only while that node opens; activity, transparency and reload go through it.
 */
#include "engine/screens/TransitionSequence.h"

#include <algorithm>

#include "engine/screens/ScreenTransitionCreation.h"

namespace kol::impl {

TransitionSequence::TransitionSequence(const RefCounterPtr<GameContext>& context,
                                       const RefCounterPtr<Screen>& first,
                                       const RefCounterPtr<TransitionTrigger>& trigger)
    : Screen(context), ownSubscription_(Screen::GetEventSource(), &relay_) {
    // Without a first screen the sequence starts empty and draws nothing.
    if (first) {
        SetScreen(first, nullptr, trigger);
    }
}

void TransitionSequence::SetScreen(const RefCounterPtr<Screen>& screen,
                                   const ScreenTransitionDescription* description,
                                   const RefCounterPtr<TransitionTrigger>& trigger) {
    // Closing first puts the old screen's close node in front, so the new opening's previous
    // transition is that close.
    CloseCurrent(nullptr, nullptr);
    const ScreenTransitionDescription& open =
        description != nullptr ? *description : screen->GetTransitionDescription(kOpenTransition);
    // Null on an empty sequence, and also when the newest node was neither replaced by a close nor
    // present.
    const RefCounterPtr<ScreenTransition> previous = newest_ ? newest_->GetTransition() : nullptr;
    Push(CreateScreenTransition(screen, open, true, previous), trigger);
}

void TransitionSequence::CloseCurrent(const ScreenTransitionDescription* description,
                                      const RefCounterPtr<TransitionTrigger>& trigger) {
    // A newest close node means the current screen is already closing, so a second close pushes
    // nothing.
    if (!newest_ || !newest_->GetTransition()->IsOpening()) {
        return;
    }
    const RefCounterPtr<ScreenTransition> opening = newest_->GetTransition();
    const RefCounterPtr<Screen> screen = opening->HoldScreen();
    const ScreenTransitionDescription& close =
        description != nullptr ? *description : screen->GetTransitionDescription(kCloseTransition);
    // The opening transition is passed as the previous one, so a custom close kind can look at it.
    Push(CreateScreenTransition(screen, close, false, opening), trigger);
}

void TransitionSequence::Push(const RefCounterPtr<ScreenTransition>& transition,
                              const RefCounterPtr<TransitionTrigger>& trigger) {
    // The new node takes the old newest node as its older link; its trigger, when given, holds it
    // back.
    newest_ = MakeRef<TransitionNode>(transition, newest_, trigger);
    RelayEachScreenOnce();
}

// A screen that opens and closes has two nodes, each relaying its events:
// the relay listens to the newest node of each screen only, so that every
// event arrives once. A node that left the chain is no longer heard.
void TransitionSequence::RelayEachScreenOnce() {
    std::vector<NodeSubscription> kept;
    // Walks newest first, so the first node met for each screen is that screen's newest.
    for (TransitionNode* node = newest_.Get(); node != nullptr; node = node->GetOlder().Get()) {
        const Screen* screen = &node->GetTransition()->GetScreen();
        if (std::ranges::any_of(kept,
                                [screen](const NodeSubscription& entry) { return entry.screen == screen; })) {
            continue;
        }
        const auto held = std::ranges::find_if(
            nodeSubscriptions_, [node](const NodeSubscription& entry) { return entry.node == node; });
        // An existing subscription moves over, so a kept node is not subscribed a second time.
        if (held != nodeSubscriptions_.end()) {
            kept.push_back({node, screen, std::move(held->subscription)});
        } else {
            kept.push_back({node, screen, EventSubscription(*node, &relay_)});
        }
    }
    // Replacing the vector ends the subscriptions of nodes that were not kept.
    nodeSubscriptions_ = std::move(kept);
}

Screen* TransitionSequence::GetCurrentScreen() const {
    if (!newest_ || !newest_->GetTransition()->IsOpening()) {
        return nullptr;
    }
    return &newest_->GetTransition()->GetScreen();
}

void TransitionSequence::SetActive(bool active) {
    if (newest_) {
        newest_->SetActiveChain(active);
    }
    Screen::SetActive(active);
}

bool TransitionSequence::IsActive() const {
    const Screen* screen = newest_ ? newest_->FindOpeningScreen() : nullptr;
    return screen != nullptr && screen->IsActive();
}

bool TransitionSequence::IsTransparent() const {
    // An empty sequence, or one whose transitions are not all done, lets what lies below show
    // through.
    if (!newest_ || !newest_->IsDone()) {
        return true;
    }
    const Screen* current = GetCurrentScreen();
    return current == nullptr || current->IsTransparent();
}

void TransitionSequence::Reload(ProgressInfo progress) {
    if (Screen* current = GetCurrentScreen()) {
        current->Reload(progress);
    }
}

void TransitionSequence::Update() {
    if (!newest_) {
        return;
    }
    // The local reference keeps the chain's head alive even if the update replaces newest_.
    const RefCounterPtr<TransitionNode> newest = newest_;
    newest->UpdateChain();
    // The update may have pruned nodes, so the subscriptions are rebuilt.
    RelayEachScreenOnce();
}

void TransitionSequence::PrepareRender() {
    if (newest_) {
        newest_->PrepareRenderChain();
    }
}

void TransitionSequence::Render() {
    if (newest_) {
        newest_->RenderChain();
    }
}

}  // namespace kol::impl
