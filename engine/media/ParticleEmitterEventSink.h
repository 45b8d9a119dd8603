#pragma once

namespace kol {

class ParticleEmitter;

// Told when an emitter's start delay has run out and when its effect starts again.
class ParticleEmitterEventSink {
public:
    virtual void OnParticleEmitterStarted(ParticleEmitter& /*emitter*/) {}
    virtual void OnParticleEmitterRestarted(ParticleEmitter& /*emitter*/) {}

protected:
    ~ParticleEmitterEventSink() = default;
};

}  // namespace kol
