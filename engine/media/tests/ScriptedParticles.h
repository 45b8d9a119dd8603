#pragma once

#include <string>
#include <vector>

#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/ParticleEmitter.h"

namespace kol {

// A file whose emitters are scripted by the test.
class ScriptedEffectsFile : public ParticleEffectsFile {
public:
    explicit ScriptedEffectsFile(const RefCounterPtr<Renderer>& renderer) : renderer_(renderer) {}

    const RefCounterPtr<Renderer>& GetRenderer() const override { return renderer_; }
    int GetEmitterCount() const override { return 0; }
    std::string GetEmitterName(int /*index*/) const override { return {}; }
    void CreateEmitter(const ParticleEmitter& /*source*/, RefCounterPtr<ParticleEmitter>& /*out*/) override {}
    void CreateEmitterByName(const std::string& /*name*/, RefCounterPtr<ParticleEmitter>& /*out*/) override {}

private:
    RefCounterPtr<Renderer> renderer_;
};

// An emitter whose particles live exactly while the test says so; it notes
// every call of the simulation.
class ScriptedEmitter : public ParticleEmitter {
public:
    explicit ScriptedEmitter(const RefCounterPtr<ParticleEffectsFile>& file)
        : ParticleEmitter(file, "scripted") {}
    ScriptedEmitter(const ScriptedEmitter& other)
        : ParticleEmitter(other), emitting(other.emitting), playing(other.playing) {}

    void ReadSettings(SettingsNode& /*settings*/) override {}
    void SetScale(float /*scale*/) override {}
    float GetScale() const override { return 1.0f; }
    void SetEmitting(bool on) override { emitting = on; }
    bool IsEmitting() const override { return emitting; }
    bool IsPlaying() const override { return playing; }
    void Reset() override { ++resets; }
    void UpdateParticles(float elapsed, float dt) override { updates.push_back({elapsed, dt}); }
    void RenderParticles() override {}

    struct Step {
        float elapsed;
        float dt;
    };
    bool emitting = true;
    bool playing = true;
    int resets = 0;
    std::vector<Step> updates;
};

}  // namespace kol
