/*
 * Applies the chain's rules. Each node asks its older neighbour, recursively, whether it may run,
 * so a decision at the newest node depends on the whole chain. Updates, render preparation and
 * activation recurse to the oldest node first. Drawing walks from the newest node and hands over
 * to an older subchain while a transition still blends over it. Each node relays its screen's
 * events and subscribes again when that screen replaces itself.
 */
#include "engine/screens/TransitionNode.h"

namespace kol::impl {

TransitionNode::TransitionNode(const RefCounterPtr<ScreenTransition>& transition,
                               const RefCounterPtr<TransitionNode>& older,
                               const RefCounterPtr<TransitionTrigger>& trigger)
    : transition_(transition),
      older_(older),
      trigger_(trigger),
      screenSubscription_(transition_->GetScreen().GetEventSource(), this) {}

bool TransitionNode::IsSettled() const {
    // An unreleased trigger holds this node back, whatever the older chain does.
    if (trigger_ && !trigger_->IsReleased()) {
        return false;
    }
    if (!older_) {
        return true;
    }
    // A node can run only if its older node can, so settled nodes always form the oldest part of
    // the chain.
    if (!older_->IsSettled()) {
        return false;
    }
    // Once the older transition has finished, nothing blocks this one.
    if (older_->transition_->IsFinished()) {
        return true;
    }
    // A colour fade waits for the older transition to finish completely.
    if (transition_->IsFullCover()) {
        return false;
    }
    const ScreenTransition& older = *older_->transition_;
    // Otherwise it runs while it still blends, or while the older one is a close still in
    // progress.
    return transition_->IsRunning() || (older.IsRunning() && !older.IsOpening());
}

bool TransitionNode::IsDone() const {
    return IsSettled() && transition_->IsFinished();
}

void TransitionNode::UpdateChain() {
    // Keeps this node alive through the updates below, which may drop other references to it.
    const RefCounterPtr<TransitionNode> self(this);
    if (older_) {
        // Older nodes update first, so an older close takes its step before this node decides
        // whether it may run.
        older_->UpdateChain();
    }
    if (!IsSettled()) {
        return;
    }
    transition_->Update();
    const bool blendsOverOlder = transition_->IsOpening() && transition_->IsRunning();
    // An opening transition still blending keeps the older chain to draw beneath it; otherwise
    // that chain is released.
    if (!blendsOverOlder) {
        older_.Reset();
    }
}

void TransitionNode::PrepareRenderChain() {
    const TransitionNode* node = this;
    // Skips the newest nodes that may not run; because settled nodes are always the oldest, every
    // node past the first settled one is settled too.
    while (node != nullptr && !node->IsSettled()) {
        node = node->older_.Get();
    }
    if (node == nullptr) {
        return;
    }
    if (node->older_) {
        node->older_->PrepareRenderChain();
    }
    // Runs after the older chain, so screens prepare oldest first.
    node->transition_->GetScreen().PrepareRender();
}

void TransitionNode::RenderChain() {
    for (const TransitionNode* node = this; node != nullptr; node = node->older_.Get()) {
        if (!node->IsSettled()) {
            continue;
        }
        // A running transition with an older link draws that older chain first, so the older chain
        // shows beneath it and the walk ends here.
        if (node->older_ && node->transition_->IsRunning()) {
            node->older_->RenderChain();
            node->transition_->Render();
            return;
        }
        node->transition_->Render();
    }
}

void TransitionNode::SetActiveChain(bool active) {
    if (older_) {
        older_->SetActiveChain(active);
    }
    if (transition_->IsOpening()) {
        transition_->GetScreen().SetActive(active);
    }
}

Screen* TransitionNode::FindOpeningScreen() const {
    for (const TransitionNode* node = this; node != nullptr; node = node->older_.Get()) {
        if (node->transition_->IsOpening()) {
            return &node->transition_->GetScreen();
        }
    }
    return nullptr;
}

// The transition's screen pointer follows the replacement by itself; the
// relay moves along so that the sequence's listeners hear the new screen.
void TransitionNode::OnScreenReplaced(Screen* screen, Screen* replacement) {
    ScreenEventRelay::OnScreenReplaced(screen, replacement);
    // A null replacement leaves the current subscription in place.
    if (replacement != nullptr) {
        screenSubscription_ = EventSubscription(replacement->GetEventSource(), this);
    }
}

}  // namespace kol::impl
