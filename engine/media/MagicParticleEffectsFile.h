#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/media/MP_ManagerSentry.h"
#include "engine/media/MagicEmitterInstance.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/ParticleEmitter.h"

namespace kol {

// A ".ptc" effects file of the second particle library: every emitter of the
// file, loaded once as a prototype that the file's emitters duplicate. Data
// the library cannot open gives a file without emitters.
class MagicParticleEffectsFile : public ParticleEffectsFile {
public:
    // Reads the whole stream; atlas images are looked up in the locator's folder.
    MagicParticleEffectsFile(const RefCounterPtr<Renderer>& renderer, InputStream& stream,
                             const ResourceLocator& locator);
    ~MagicParticleEffectsFile() override;

    const RefCounterPtr<Renderer>& GetRenderer() const override { return renderer_; }
    int GetEmitterCount() const override { return int(prototypes_.size()); }
    std::string GetEmitterName(int index) const override;
    // The source must be a MagicParticleEmitter.
    void CreateEmitter(const ParticleEmitter& source, RefCounterPtr<ParticleEmitter>& out) override;
    // Throws "Invalid particle emitter: <name>." for a name the file does not have.
    void CreateEmitterByName(const std::string& name, RefCounterPtr<ParticleEmitter>& out) override;

    impl::MagicEmitterManager& GetManager() const { return sentry_->GetManager(); }

private:
    void LoadEmitters(host::particles::HM_FILE file);

    RefCounterPtr<MP_ManagerSentry> sentry_;
    RefCounterPtr<Renderer> renderer_;
    std::vector<std::unique_ptr<impl::MagicEmitterInstance>> prototypes_;
};

// One running effect of a ".ptc" file, with its own instance of the effect.
class MagicParticleEmitter : public ParticleEmitter {
public:
    MagicParticleEmitter(const RefCounterPtr<MagicParticleEffectsFile>& file, std::string name,
                         std::unique_ptr<impl::MagicEmitterInstance> instance);
    // A copy of the source's effect with the source's emission flag.
    MagicParticleEmitter(const MagicParticleEmitter& source,
                         std::unique_ptr<impl::MagicEmitterInstance> instance);
    // Unloads the instance and lets the library give back its atlas room.
    ~MagicParticleEmitter() override;

    // "LoopMode": "loop" 1, "forever" 2, anything else (also none) 0, every time;
    // "Direction" (degrees), when present, turns the effect.
    void ReadSettings(SettingsNode& settings) override;
    // Scales are the effect's own; the library's include the content scale.
    void SetScale(float scale) override;
    float GetScale() const override;
    // Off: no new particles, the living ones finish.
    void SetEmitting(bool on) override;
    bool IsEmitting() const override { return emitting_; }
    bool IsPlaying() const override;
    bool IsLooping() const override;
    void Reset() override;
    void UpdateParticles(float elapsed, float dt) override;
    void RenderParticles() override;

    static void SetDirection(MagicParticleEmitter& emitter, float angle);

    const impl::MagicEmitterInstance& GetInstance() const { return *instance_; }

private:
    MagicParticleEffectsFile& GetMagicFile() const {
        return static_cast<MagicParticleEffectsFile&>(GetFile());
    }

    std::unique_ptr<impl::MagicEmitterInstance> instance_;
    bool emitting_ = true;
};

}  // namespace kol
