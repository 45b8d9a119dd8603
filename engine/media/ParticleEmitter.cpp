/*
 * Keeps the timing shared by particle emitters: a start delay, a duration drawn between a minimum
 * and a maximum, and a restart delay that counts once the effect stops playing. Update counts down
 * the start delay, advances the particles through UpdateParticles, restarts when due and fires the
 * started and restarted events.
 */
#include "engine/media/ParticleEmitter.h"

#include <algorithm>
#include <utility>

#include "engine/core/base/Geometry.h"
#include "engine/media/ParticleEffectsFile.h"

namespace kol {

namespace {

// Restart delays below this count as "never".
constexpr float kNoRestartDelay = -0.00001f;

}  // namespace

ParticleEmitter::ParticleEmitter(const RefCounterPtr<ParticleEffectsFile>& file, std::string name)
    : file_(file), name_(std::move(name)) {}

// A copy shares the source's placement and begins unstarted, with the full start delay and no
// event sinks of its own.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : Graphic(other),
      EventSourceT<ParticleEmitterEventSink>(),
      file_(other.file_),
      name_(other.name_),
      startDelay_(other.startDelay_),
      minimumDuration_(other.minimumDuration_),
      maximumDuration_(other.maximumDuration_),
      duration_(other.duration_),
      restartDelay_(other.restartDelay_),
      remainingDelay_(other.startDelay_) {
    Graphic::SetSharedPlacement(other.GetSharedPlacement());
}

ParticleEmitter::~ParticleEmitter() = default;

FloatRect ParticleEmitter::GetBounds(bool withTranslations) const {
    const FloatPoint topLeft = GetPlacement().GetTopLeft(0.0f, 0.0f, withTranslations);
    // The bounds are a rectangle of zero size at the placement's top-left point.
    return {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
}

bool ParticleEmitter::IsLooping() const {
    return duration_ > 0.0f || restartDelay_ >= 0.0f;
}

bool ParticleEmitter::Update(float dt) {
    if (!started_) {
        // With a start delay of 0.5 and steps of 0.2, the first two updates return false and the
        // third starts the emitter.
        remainingDelay_ -= dt;
        if (remainingDelay_ > 0.0f) {
            return false;
        }
        started_ = true;
        Fire(&ParticleEmitterEventSink::OnParticleEmitterStarted, *this);
    }
    UpdateParticles(elapsedTime_, dt);
    elapsedTime_ += dt;
    if (!IsPlaying()) {
        idleTime_ += dt;
    }
    // A restart happens only while emitting, so an emitter that was switched off runs out without
    // restarting.
    if (!IsEmitting() || !IsRestartDue()) {
        return true;
    }
    Reset();
    duration_ = RandomFloat(minimumDuration_, maximumDuration_);
    idleTime_ = 0.0f;
    elapsedTime_ = 0.0f;
    Fire(&ParticleEmitterEventSink::OnParticleEmitterRestarted, *this);
    return true;
}

bool ParticleEmitter::IsRestartDue() const {
    // A duration of 0 never triggers a restart. The limit lies just below zero, so a restart delay
    // of 0 still counts.
    if (duration_ != 0.0f && duration_ <= elapsedTime_) {
        return true;
    }
    return restartDelay_ >= kNoRestartDelay && !IsPlaying() && restartDelay_ <= idleTime_;
}

void ParticleEmitter::Restart() {
    Reset();
    SetEmitting(true);
    idleTime_ = 0.0f;
    started_ = false;
    elapsedTime_ = 0.0f;
    remainingDelay_ = startDelay_;
    duration_ = RandomFloat(minimumDuration_, maximumDuration_);
}

void ParticleEmitter::SetDuration(float minimum, float maximum) {
    minimumDuration_ = minimum;
    // A maximum below the minimum is raised to it, so (2, 1) always gives a duration of 2.
    maximumDuration_ = std::max(minimum, maximum);
    duration_ = RandomFloat(minimumDuration_, maximumDuration_);
}

}  // namespace kol
