/*
 * Advances a clock by one present's time, unless it is paused or skipping once, and then fires its
 * tick.
 */
#include "engine/render/RendererClock.h"

namespace kol {

void RendererClock::Advance(float dt) {
    if (pauseCount != 0) {
        return;
    }
    if (skip) {
        skip = false;
        return;
    }
    delta = dt;
    time += dt;
    Fire(&RendererClockEventSink::OnClockTick, this);
}

}  // namespace kol
