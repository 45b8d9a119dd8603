#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"

namespace kol {

class ParticleEmitter;

// One loaded particle effects file for one renderer; it makes the emitters
// of its effects. Emitters hold their file.
class ParticleEffectsFile : public RefCounter {
public:
    virtual const RefCounterPtr<Renderer>& GetRenderer() const = 0;
    virtual int GetEmitterCount() const = 0;
    // The empty text for an index outside the file.
    virtual std::string GetEmitterName(int index) const = 0;
    // A copy of an emitter of this file's kind; another kind throws.
    virtual void CreateEmitter(const ParticleEmitter& source, RefCounterPtr<ParticleEmitter>& out) = 0;
    // A new emitter of the named effect.
    virtual void CreateEmitterByName(const std::string& name, RefCounterPtr<ParticleEmitter>& out) = 0;
};

}  // namespace kol
