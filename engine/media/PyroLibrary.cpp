#include "engine/media/PyroLibrary.h"

#include "engine/core/base/Exception.h"
#include "engine/media/PyroDeviceImpl.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroLibrary.h"

namespace kol::impl {

RefCounterPtr<PyroLibrary> PyroLibrary::GetForRenderer(const RefCounterPtr<Renderer>& renderer) {
    if (auto* library = dynamic_cast<PyroLibrary*>(renderer->FindNamedObject(kNamedObject))) {
        return RefCounterPtr<PyroLibrary>(library);
    }
    RefCounterPtr<PyroLibrary> library = MakeRef<PyroLibrary>(renderer);
    renderer->SetNamedObject(kNamedObject, library.Get());
    return library;
}

PyroLibrary::PyroLibrary(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer),
      device_(std::make_unique<PyroDeviceImpl>(renderer)),
      library_(std::make_unique<host::particles::PyroLibrary>(kBatchQuads)) {
    try {
        library_->Init(*device_);
    } catch (const host::particles::PyroException& failure) {
        library_.reset();
        device_.reset();
        ThrowException(failure.what());
    }
}

PyroLibrary::~PyroLibrary() {
    library_->Shutdown();
    library_.reset();
    device_.reset();
    if (renderer_->FindNamedObject(kNamedObject) == this) {
        renderer_->SetNamedObject(kNamedObject, nullptr);
    }
}

}  // namespace kol::impl
