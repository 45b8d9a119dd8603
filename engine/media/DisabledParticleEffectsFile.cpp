#include "engine/media/DisabledParticleEffectsFile.h"

#include "engine/core/base/Exception.h"

namespace kol {

std::string DisabledParticleEffectsFile::GetEmitterName(int /*index*/) const {
    return "DisabledEmitter";
}

void DisabledParticleEffectsFile::CreateEmitter(const ParticleEmitter& source,
                                                RefCounterPtr<ParticleEmitter>& out) {
    const auto* disabled = dynamic_cast<const DisabledParticleEmitter*>(&source);
    if (disabled == nullptr) {
        ThrowInvalidArgument("DisabledParticleEffectsFile::CreateEmitter");
    }
    out = RefCounterPtr<ParticleEmitter>(new DisabledParticleEmitter(*disabled));
}

void DisabledParticleEffectsFile::CreateEmitterByName(const std::string& name,
                                                      RefCounterPtr<ParticleEmitter>& out) {
    // Any name is accepted, and the new emitter holds a reference to this file.
    out = RefCounterPtr<ParticleEmitter>(
        new DisabledParticleEmitter(RefCounterPtr<ParticleEffectsFile>(this), name));
}

}  // namespace kol
