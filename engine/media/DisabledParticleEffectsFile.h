/*
 * Declares a particle effects file and emitter that keep the emitter interface working while
 * nothing is drawn. The file reports one emitter under a fixed name and creates emitters of any
 * name. Each emitter only stores its scale and its emitting flag, and copies carry both over.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/ParticleEmitter.h"

namespace kol {

// Stands in for an effect that is switched off: one emitter of any name that
// keeps its settings, runs its life cycle and shows nothing.
class DisabledParticleEffectsFile : public ParticleEffectsFile {
public:
    explicit DisabledParticleEffectsFile(const RefCounterPtr<Renderer>& renderer) : renderer_(renderer) {}

    const RefCounterPtr<Renderer>& GetRenderer() const override { return renderer_; }
    int GetEmitterCount() const override { return 1; }
    std::string GetEmitterName(int index) const override;
    void CreateEmitter(const ParticleEmitter& source, RefCounterPtr<ParticleEmitter>& out) override;
    void CreateEmitterByName(const std::string& name, RefCounterPtr<ParticleEmitter>& out) override;

private:
    RefCounterPtr<Renderer> renderer_;
};

class DisabledParticleEmitter : public ParticleEmitter {
public:
    DisabledParticleEmitter(const RefCounterPtr<ParticleEffectsFile>& file, std::string name)
        : ParticleEmitter(file, std::move(name)) {}
    DisabledParticleEmitter(const DisabledParticleEmitter& other)
        : ParticleEmitter(other), scale_(other.scale_), emitting_(other.emitting_) {}

    void ReadSettings(SettingsNode& /*settings*/) override {}
    void SetScale(float scale) override { scale_ = scale; }
    float GetScale() const override { return scale_; }
    void SetEmitting(bool on) override { emitting_ = on; }
    bool IsEmitting() const override { return emitting_; }
    // Playing follows the emitting flag alone, so an emitter counts as done as soon as emission is
    // switched off.
    bool IsPlaying() const override { return emitting_; }
    void Reset() override {}
    void UpdateParticles(float /*elapsed*/, float /*dt*/) override {}
    void RenderParticles() override {}

private:
    float scale_ = 1.0f;
    bool emitting_ = true;
};

}  // namespace kol
