#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/particles/PyroFile.h"
#include "host/particles/PyroHost.h"

namespace host::particles {

class PyroEmitter;

// The ".pyro" particle library: the device it draws through, the shared
// vertex buffer that particle quads are drawn from in batches, and the
// files and emitters it makes.
class PyroLibrary {
public:
    explicit PyroLibrary(int batchQuads);
    ~PyroLibrary();
    PyroLibrary(const PyroLibrary&) = delete;
    PyroLibrary& operator=(const PyroLibrary&) = delete;

    // Makes the particle buffer (four vertices a batch quad) and asks the
    // device how it reads colours. Throws PyroException when the device fails.
    void Init(PyroDevice& device);
    // Frees the buffer; the device is no longer used.
    void Shutdown();

    std::unique_ptr<PyroFile> LoadFile(PyroFileInput& input);
    // A new emitter of the file's top-level emitter of the name, sharing the
    // file's particle budget; throws "Unable to find Pyro emitter '<name>'"
    // for an unknown name.
    std::unique_ptr<PyroEmitter> CreateEmitter(const PyroFile& file, const std::string& name);

    PyroDevice& GetDevice() const { return *device_; }
    int GetColorOrder() const { return colorOrder_; }
    int GetBatchQuads() const { return batchQuads_; }
    PyroVertexBuffer* GetParticleBuffer() const { return particleBuffer_.get(); }
    // The batch's vertices, written by emitters before a draw.
    std::vector<uint8_t>& GetBatchVertices() { return batchVertices_; }
    // A seed for each new emitter's own random numbers.
    uint32_t TakeSeed() { return seed_ += 0x9E3779B9u; }

private:
    int batchQuads_;
    PyroDevice* device_ = nullptr;
    int colorOrder_ = kPyroColorOrderBGRA;
    std::unique_ptr<PyroVertexBuffer> particleBuffer_;
    std::vector<uint8_t> batchVertices_;
    uint32_t seed_ = 1;
};

}  // namespace host::particles
