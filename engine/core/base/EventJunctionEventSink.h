#pragma once

namespace kol {

// Runs the main loop; it belongs to a higher layer and fires the junction.
class ScreenManager;

namespace impl {

// A listener of the main loop's steps, relayed by the event junction. Every
// event has an empty default.
class EventJunctionEventSink {
public:
    virtual ~EventJunctionEventSink() = default;

    // One step of the main loop, with its time step in seconds.
    virtual void OnUpdate(ScreenManager* /*sender*/, float /*seconds*/) {}
    // Once in the program's life: after the first step in which the main
    // screen layer has no transition left to settle.
    virtual void OnFirstSettled(ScreenManager* /*sender*/) {}
};

}  // namespace impl

}  // namespace kol
