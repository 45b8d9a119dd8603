/*
 * Switches the window's wait indicator on for the object's lifetime and asks the context's
 * listeners for a message pump right away.
 */
#include "engine/stdscreens/WaitIndication.h"

namespace kol {

WaitIndication::WaitIndication(GameContext& context) : window_(context.GetWindow()) {
    if (window_) {
        window_->SetWaitIndicator(true);
    }
    // The pump is requested even without a window.
    context.Fire(&GameContextEventSink::OnPumpRequested, context);
}

WaitIndication::~WaitIndication() {
    if (window_) {
        window_->SetWaitIndicator(false);
    }
}

}  // namespace kol
