/*
 * Sets up the library's drawing state and makes files and emitters from it. Init must come before
 * LoadFile or CreateEmitter, since LoadFile dereferences the device pointer Init stores; Init also
 * reads the colour order and sizes the particle buffer and the host-side batch vertices alike.
 * Shutdown drops both and clears the device.
 */
#include "host/particles/PyroLibrary.h"

#include "host/particles/PyroEmitter.h"
#include "host/particles/PyroException.h"

namespace host::particles {

PyroLibrary::PyroLibrary(int batchQuads) : batchQuads_(batchQuads) {}

PyroLibrary::~PyroLibrary() = default;

void PyroLibrary::Init(PyroDevice& device) {
    device_ = &device;
    colorOrder_ = device.GetColorOrder();
    const int vertexCount = batchQuads_ * 4;
    // A success code that still leaves the buffer null counts as failure too.
    if (device.CreateVertexBuffer(particleBuffer_, vertexCount, kPyroParticleVertexSize,
                                  kPyroParticleVertexFormat) < 0 ||
        particleBuffer_ == nullptr) {
        throw PyroException("Unable to create particle vertex buffer");
    }
    // Four vertices of 28 bytes per batch quad: 512 quads give 2,048 vertices, 57,344 bytes.
    batchVertices_.resize(static_cast<size_t>(vertexCount) * kPyroParticleVertexSize);
}

void PyroLibrary::Shutdown() {
    particleBuffer_.reset();
    batchVertices_.clear();
    device_ = nullptr;
}

std::unique_ptr<PyroFile> PyroLibrary::LoadFile(PyroFileInput& input) {
    return std::make_unique<PyroFile>(input, *device_);
}

std::unique_ptr<PyroEmitter> PyroLibrary::CreateEmitter(const PyroFile& file, const std::string& name) {
    const PyroEmitterDefinition* definition = file.FindEmitter(name);
    if (definition == nullptr) {
        throw PyroException("Unable to find Pyro emitter '" + name + "'");
    }
    return std::make_unique<PyroEmitter>(*this, *definition, file.GetParticleBudget());
}

}  // namespace host::particles
