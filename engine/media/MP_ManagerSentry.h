#pragma once

#include <memory>

#include "engine/core/base/RefCounter.h"
#include "engine/media/MP_Factory.h"
#include "engine/media/MagicEmitterManager.h"
#include "engine/render/Renderer.h"

namespace kol {

// Keeps the one emitter manager of the process and its factory alive while
// any file of the second particle library is open.
class MP_ManagerSentry : public RefCounter {
public:
    // The existing sentry, which registers the renderer with its factory (only
    // the first renderer is served), or a new one made for the renderer with
    // atlases of the smaller of its largest texture side and 1024.
    static RefCounterPtr<MP_ManagerSentry> Acquire(const RefCounterPtr<Renderer>& renderer);
    // The sentry while one exists.
    static MP_ManagerSentry* Find();

    explicit MP_ManagerSentry(const RefCounterPtr<Renderer>& renderer);
    ~MP_ManagerSentry() override;

    impl::MagicEmitterManager& GetManager() { return *manager_; }
    MP_Factory_WRAP& GetFactory() { return factory_; }

private:
    MP_Factory_WRAP factory_;
    std::unique_ptr<impl::MagicEmitterManager> manager_;
};

}  // namespace kol
