#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/particles/PtcFile.h"

namespace host::particles {

struct MagicParticle {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float age = 0.0f;
    float life = 1.0f;
};

// The library's own generator, so that effects never draw from (or reseed) the
// engine's: each emitter starts from a seed of its own and replays the same way.
class MagicRandom {
public:
    explicit MagicRandom(uint32_t seed = 1) : state_(seed) {}
    // A value in [0, 1).
    float Unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) * (1.0f / 16777216.0f);
    }
    uint32_t GetState() const { return state_; }
    void SetState(uint32_t state) { state_ = state; }

private:
    uint32_t state_;
};

// The particles an effect keeps alive while it emits steadily: each type's
// rate times its life, summed.
double CountSteadyParticles(const PtcEmitter& effect);

// The running state of one emitter: its time line, its particles per type and
// the settings the host may change (position, scale, direction, loop mode,
// interruption). Time 0 is the effect's start; the effect is seen from its
// interval start on. Emission runs while not interrupted and, in loop mode
// "once", until the duration; "repeat" goes back to the interval start at the
// duration, "forever" emits on past it. The effect has ended when nothing is
// emitted any more and no particle lives.
class MagicSimulation {
public:
    // Living particles of one emitter over all its types, as a ".pyro"
    // emitter's are bounded: emission waits while they are reached.
    static constexpr size_t kMaxLivingParticles = 8192;
    // Pre-simulation advances in steps of this many seconds (times the speed),
    // longer ones when the head start would need more steps than the limit
    // or more work than kMaxPreSimulationWork.
    static constexpr float kPreSimulationStep = 1.0f / 30.0f;
    static constexpr float kMaxPreSimulationSteps = 600.0f;
    // The particles living after each pre-simulation step, summed, stay
    // within this, so that an emitter is ready in a small part of a second.
    static constexpr size_t kMaxPreSimulationWork = 3'000'000;

    MagicSimulation(std::shared_ptr<const PtcEmitter> effect, uint32_t seed);

    const PtcEmitter& GetEffect() const { return *effect_; }
    // The seed of the next restart.
    void SetSeed(uint32_t seed) { seed_ = seed; }

    void Restart();
    void Stop();
    // Advances by seconds; false when the effect has ended.
    bool Update(double seconds);
    // Restarts and advances to the interval start in steps scaled by speed,
    // over the last part of the head start that particles living at its end
    // were emitted in. Gives the work done: the particles living after each
    // step, summed.
    size_t RunToIntervalStart(float speed);

    bool IsInterval1() const { return effect_->intervalStart > 0.0f; }
    bool InInterval() const { return time_ >= effect_->intervalStart; }
    double GetTime() const { return time_; }

    void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    void SetDirection(float degrees) { direction_ = degrees; }
    void SetLoopMode(int mode) { loopMode_ = mode; }
    int GetLoopMode() const { return loopMode_; }
    void SetInterrupt(bool interrupt) { interrupted_ = interrupt; }
    bool IsInterrupted() const { return interrupted_; }

    const std::vector<std::vector<MagicParticle>>& GetParticles() const { return particles_; }

    // The state at the interval start, kept between runs: written once into a new
    // file (never through a link, never over an existing file, readable by the
    // owner only) and read back with every count checked. False on any failure.
    bool SaveState(const std::string& path) const;
    bool LoadState(const std::string& path);

private:
    bool IsEmitting() const;
    size_t CountLiving() const;
    void Advance(std::vector<MagicParticle>& particles, const PtcParticleType& type, float seconds) const;
    void Emit(size_t typeIndex, float seconds);
    std::string SerializeState() const;
    bool DeserializeState(const std::string& bytes);

    std::shared_ptr<const PtcEmitter> effect_;
    uint32_t seed_;
    MagicRandom random_;
    double time_ = 0.0;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float scale_;
    float direction_ = 0.0f;
    int loopMode_;
    bool interrupted_ = false;
    std::vector<float> emissionDebt_;
    std::vector<std::vector<MagicParticle>> particles_;
};

}  // namespace host::particles
