#pragma once

namespace Ombrion {

class TrailEffects;

// What trail effects tell their listeners.
class TrailEffectEventSink {
public:
    virtual ~TrailEffectEventSink() = default;

    // One trail reached its target.
    virtual void OnTrailArrived(TrailEffects& /*effects*/) {}
};

}  // namespace Ombrion
