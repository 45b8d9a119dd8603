#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/render/Renderer.h"

namespace kol {

// Loads particle effects files, choosing the back end by the file's extension.
class ParticleFactory : public FrameworkSingleton {
public:
    static ParticleFactory* GetInstance() { return GetFrameworkSingleton<ParticleFactory>(); }

    // Opens the resource through the loader's repository; a missing one throws.
    void LoadEffectsFile(const RefCounterPtr<Renderer>& renderer, const ResourceLocator& locator,
                         RefCounterPtr<ParticleEffectsFile>& out);
    // "pyro" and "ptc" in any letter case; any other extension of the stream's
    // name throws "Unsupported particle effects file: '<name>'.".
    void CreateEffectsFile(const ResourceLocator& locator, RefCounterPtr<ParticleEffectsFile>& out,
                           const RefCounterPtr<Renderer>& renderer, const RefCounterPtr<InputStream>& stream);
};

}  // namespace kol
