#pragma once

#include <memory>

#include "engine/core/base/RefCounter.h"
#include "engine/render/NamedObjectRegistry.h"
#include "engine/render/Renderer.h"

namespace host::particles {
class PyroLibrary;
}

namespace kol::impl {

class PyroDeviceImpl;

// The ".pyro" library of one renderer with the device it draws through. Every
// Pyro file of the renderer shares it through a SharedPyroLibrary.
class PyroLibrary : public RefCounter {
public:
    static constexpr const char* kNamedObject = "PyroParticleLibrary";
    // Batches of particle quads drawn at once.
    static constexpr int kBatchQuads = 512;

    // A library that fails to start throws kol::Exception with the library's text.
    explicit PyroLibrary(const RefCounterPtr<Renderer>& renderer);
    ~PyroLibrary() override;
    PyroLibrary(const PyroLibrary&) = delete;
    PyroLibrary& operator=(const PyroLibrary&) = delete;

    host::particles::PyroLibrary& GetLibrary() const { return *library_; }
    PyroDeviceImpl& GetDevice() const { return *device_; }

private:
    RefCounterPtr<Renderer> renderer_;
    std::unique_ptr<PyroDeviceImpl> device_;
    std::unique_ptr<host::particles::PyroLibrary> library_;
};

// A handle on the renderer's library, made on first use and named
// PyroLibrary::kNamedObject in the renderer's named objects.
class SharedPyroLibrary : public SharedNamedObject<PyroLibrary> {
public:
    explicit SharedPyroLibrary(const RefCounterPtr<Renderer>& renderer);
};

}  // namespace kol::impl
