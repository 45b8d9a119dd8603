#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/ParticleEffectCache.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/RendererSource.h"

namespace kol {

// Keeps one effects file loaded in its renderer's cache, so that emitters
// made from it later find it there.
class CachedParticleEmitter : public RefCounter {
public:
    // Reads "Source{ff}" (required) unless the node marks the effect
    // "Optional" while the low-performance switch is on; then no file is held.
    static void Create(RefCounterPtr<CachedParticleEmitter>& out, const RendererSource& context,
                       SettingsNode& settings);

    CachedParticleEmitter(const RendererSource& context, SettingsNode& settings);

    // Null for an optional effect that is switched off.
    const RefCounterPtr<ParticleEffectsFile>& GetFile() const { return file_; }

private:
    impl::SharedParticleEffectCache cache_;
    RefCounterPtr<ParticleEffectsFile> file_;
};

}  // namespace kol
