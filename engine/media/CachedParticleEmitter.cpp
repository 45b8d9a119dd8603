/*
 * Loads a particle effects file through the renderer's shared cache on construction and holds it
 * for the object's life; an optional effect skips the load in low-performance mode.
 */
#include "engine/media/CachedParticleEmitter.h"

#include <string>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/resources/ResourceLocator.h"

namespace kol {

void CachedParticleEmitter::Create(RefCounterPtr<CachedParticleEmitter>& out, const RendererSource& context,
                                   SettingsNode& settings) {
    out = MakeRef<CachedParticleEmitter>(context, settings);
}

CachedParticleEmitter::CachedParticleEmitter(const RendererSource& context, SettingsNode& settings)
    : cache_(context.GetRenderer()) {
    // Both conditions are needed: without the low-performance switch an "Optional" effect still
    // loads.
    const bool optional = IsLowPerformanceSwitchOn() && settings.GetBool("Optional", false);
    if (optional) {
        return;
    }
    const ResourceLocator locator(settings.GetStringRequired("Source{ff}"));
    cache_->GetEffectsFile(locator, file_);
}

}  // namespace kol
