#pragma once

#include <memory>
#include <string>

#include "engine/media/ParticleEmitter.h"
#include "engine/media/PyroParticleEffectsFile.h"

namespace host::particles {
class PyroEmitter;
}

namespace kol {

// An emitter of a ".pyro" file with its own library emitter, so that every
// engine emitter simulates on its own.
class PyroParticleEmitter : public ParticleEmitter {
public:
    // A new library emitter of the named effect at the platform's content
    // scale; the library's error for an unknown name becomes kol::Exception.
    PyroParticleEmitter(const RefCounterPtr<PyroParticleEffectsFile>& file, const std::string& name);
    // A new library emitter of the source's effect with the source's flags
    // and library scale; no particles are copied.
    PyroParticleEmitter(const PyroParticleEmitter& other);
    ~PyroParticleEmitter() override;

    // "ExactParticleCountEmitter" (default false): with emission off the
    // effect stands still and is not drawn.
    void ReadSettings(SettingsNode& settings) override;
    // Scales in design units: the library scale is the value times the content scale.
    void SetScale(float scale) override;
    float GetScale() const override;
    void SetEmitting(bool on) override { emitting_ = on; }
    bool IsEmitting() const override { return emitting_; }
    // Until its first particles have been seen an effect counts as playing.
    bool IsPlaying() const override;
    bool IsLooping() const override;
    void Reset() override;
    void UpdateParticles(float elapsed, float dt) override;
    void RenderParticles() override;

    bool IsExactParticleCount() const { return exactCount_; }
    int GetParticleCount() const;

private:
    bool IsFrozen() const { return exactCount_ && !emitting_; }
    PyroParticleEffectsFile& GetPyroFile() const { return static_cast<PyroParticleEffectsFile&>(GetFile()); }

    std::unique_ptr<host::particles::PyroEmitter> emitter_;
    bool exactCount_ = false;
    bool emitting_ = true;
    bool particlesShown_ = false;
};

}  // namespace kol
