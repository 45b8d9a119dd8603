#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/media/ParticleEmitterEventSink.h"

namespace kol {

class ParticleEffectsFile;

// One running particle effect, drawn as a graphic at its placement. The base
// keeps the life cycle every back end shares: a start delay, an emission
// length drawn at random between a minimum and a maximum (0: no limit), and
// an idle restart delay (-1: never restart when idle). Times are seconds of
// particle time, so an owner's speed factor shortens them in real time.
class ParticleEmitter : public Graphic, public EventSourceT<ParticleEmitterEventSink> {
public:
    ~ParticleEmitter() override;

    // A rectangle of size zero at the placement's top-left point.
    FloatRect GetBounds(bool withTranslations) const override;

    // Back-end settings of the effect.
    virtual void ReadSettings(SettingsNode& settings) = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() const = 0;
    // Switches the emission of new particles; living particles live on.
    virtual void SetEmitting(bool on) = 0;
    virtual bool IsEmitting() const = 0;
    // Particles are alive or being produced.
    virtual bool IsPlaying() const = 0;
    // True when the emission length is limited or an idle restart is set;
    // back ends add their own loop test.
    virtual bool IsLooping() const;
    // Back to the effect's start state.
    virtual void Reset() = 0;
    // Advances the simulation; elapsed is the particle time before this step.
    virtual void UpdateParticles(float elapsed, float dt) = 0;
    // Draws the particles at the placement.
    virtual void RenderParticles() = 0;

    // Called once a frame with the owner's time step. False while the start
    // delay runs (the owner draws nothing then); otherwise advances the
    // particles and applies the duration and restart rules while emitting.
    bool Update(float dt);
    // Starts over: emission on, the start delay armed again, a new duration.
    void Restart();
    // The maximum becomes at least the minimum; a new duration is drawn.
    void SetDuration(float minimum, float maximum);

    // Sets both the start delay and what is left of it.
    void SetStartDelay(float delay) {
        startDelay_ = delay;
        remainingDelay_ = delay;
    }
    float GetStartDelay() const { return startDelay_; }
    void SetRestartDelay(float delay) { restartDelay_ = delay; }
    float GetRestartDelay() const { return restartDelay_; }
    float GetMinimumDuration() const { return minimumDuration_; }
    float GetMaximumDuration() const { return maximumDuration_; }
    float GetDuration() const { return duration_; }
    bool IsStarted() const { return started_; }
    float GetElapsedTime() const { return elapsedTime_; }
    float GetIdleTime() const { return idleTime_; }
    float GetRemainingDelay() const { return remainingDelay_; }

    ParticleEffectsFile& GetFile() const { return *file_; }
    const std::string& GetName() const { return name_; }

protected:
    ParticleEmitter(const RefCounterPtr<ParticleEffectsFile>& file, std::string name);
    // Shares the source's file and placement; the copy has no sinks, has not
    // started and waits the full start delay, however far the source has run.
    ParticleEmitter(const ParticleEmitter& other);

private:
    bool IsRestartDue() const;

    RefCounterPtr<ParticleEffectsFile> file_;
    std::string name_;
    float startDelay_ = 0.0f;
    float minimumDuration_ = 0.0f;
    float maximumDuration_ = 0.0f;
    float duration_ = 0.0f;
    float restartDelay_ = -1.0f;
    bool started_ = false;
    float elapsedTime_ = 0.0f;
    float idleTime_ = 0.0f;
    float remainingDelay_ = 0.0f;
};

}  // namespace kol
