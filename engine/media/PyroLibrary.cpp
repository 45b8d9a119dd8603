/*
 * Builds a renderer's Pyro library over a device of its own, and shares one such library per
 * renderer through the renderer's named objects.
 */
#include "engine/media/PyroLibrary.h"

#include "engine/core/base/Exception.h"
#include "engine/media/PyroDeviceImpl.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroLibrary.h"

namespace kol::impl {

PyroLibrary::PyroLibrary(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer),
      device_(std::make_unique<PyroDeviceImpl>(renderer)),
      library_(std::make_unique<host::particles::PyroLibrary>(kBatchQuads)) {
    try {
        // Members are made in declaration order, so the device exists before Init. If the start
        // fails, the library is released before the device and the library's text is rethrown as
        // kol::Exception.
        library_->Init(*device_);
    } catch (const host::particles::PyroException& failure) {
        library_.reset();
        device_.reset();
        ThrowException(failure.what());
    }
}

PyroLibrary::~PyroLibrary() {
    // Shutdown runs first, then the library is released before the device it was started on.
    library_->Shutdown();
    library_.reset();
    device_.reset();
}

// The factory builds the library only when the registry holds nothing under kNamedObject.
SharedPyroLibrary::SharedPyroLibrary(const RefCounterPtr<Renderer>& renderer)
    : SharedNamedObject(renderer->GetNamedObjects(), PyroLibrary::kNamedObject,
                        [&renderer] { return MakeRef<PyroLibrary>(renderer); }) {}

}  // namespace kol::impl
