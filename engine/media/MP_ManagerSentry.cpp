/*
 * Keeps one emitter manager for the process. The first Acquire builds it around a new sentry, and
 * later calls hand back that same sentry. The file-scope pointer marks the sentry from its
 * construction until its destructor clears it.
 */
#include "engine/media/MP_ManagerSentry.h"

#include <algorithm>

#include "engine/render/GraphicFactory.h"

namespace kol {
namespace {

// Set by the constructor and cleared by the destructor; it holds no reference.
MP_ManagerSentry* currentSentry = nullptr;

}  // namespace

RefCounterPtr<MP_ManagerSentry> MP_ManagerSentry::Acquire(const RefCounterPtr<Renderer>& renderer) {
    if (currentSentry != nullptr) {
        currentSentry->factory_.RegisterRenderer(renderer);
        return RefCounterPtr<MP_ManagerSentry>(currentSentry);
    }
    return MakeRef<MP_ManagerSentry>(renderer);
}

MP_ManagerSentry* MP_ManagerSentry::Find() {
    return currentSentry;
}

MP_ManagerSentry::MP_ManagerSentry(const RefCounterPtr<Renderer>& renderer) {
    factory_.RegisterRenderer(renderer);
    // Example: a largest side of 4096 gives 1024-wide atlases, while 512 gives 512.
    const int atlasSize = std::min(renderer->GetGraphicFactory().GetMaxTextureSize(), 1024);
    manager_ = std::make_unique<impl::MagicEmitterManager>(factory_, atlasSize);
    currentSentry = this;
}

MP_ManagerSentry::~MP_ManagerSentry() {
    // Resetting here tears the manager down while Find still returns this sentry.
    manager_.reset();
    currentSentry = nullptr;
}

}  // namespace kol
