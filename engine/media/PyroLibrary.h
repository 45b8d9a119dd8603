#pragma once

#include <memory>

#include "engine/core/base/RefCounter.h"
#include "engine/render/Renderer.h"

namespace host::particles {
class PyroLibrary;
}

namespace kol::impl {

class PyroDeviceImpl;

// The ".pyro" library of one renderer with the device it draws through. The
// renderer's table names it "PyroParticleLibrary" without holding it; every
// Pyro file holds it, and the last one's release takes the entry out.
class PyroLibrary : public RefCounter {
public:
    static constexpr const char* kNamedObject = "PyroParticleLibrary";
    // Batches of particle quads drawn at once.
    static constexpr int kBatchQuads = 512;

    // The renderer's library, made and entered on first use. A library that
    // fails to start throws kol::Exception with the library's text.
    static RefCounterPtr<PyroLibrary> GetForRenderer(const RefCounterPtr<Renderer>& renderer);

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

}  // namespace kol::impl
