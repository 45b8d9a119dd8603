#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/particles/PyroEffect.h"
#include "host/particles/PyroHost.h"
#include "host/particles/PyroParticleBudget.h"

namespace host::particles {

// One loaded ".pyro" file: its scene, shapes and emitter definitions.
class PyroFile {
public:
    struct Image {
        uint32_t id = 0;
        std::vector<uint8_t> bytes;
    };
    struct Material {
        uint32_t id = 0;
        const Image* maps[2] = {nullptr, nullptr};
    };

    // Reads the file from the input's position to its end and builds the
    // meshes on the device. Throws PyroException for a file that breaks the
    // layout (docs/pyro-format.md).
    PyroFile(PyroFileInput& input, PyroDevice& device);
    ~PyroFile();
    PyroFile(const PyroFile&) = delete;
    PyroFile& operator=(const PyroFile&) = delete;

    int GetEmitterCount() const { return static_cast<int>(emitters_.size()); }
    const PyroEmitterDefinition& GetEmitter(int index) const { return *emitters_[index]; }
    // Null when no top-level emitter has the name.
    const PyroEmitterDefinition* FindEmitter(const std::string& name) const;

    // Makes the texture of every shape frame from its image. A frame the
    // decoder cannot read ends the frames of its shape; the device's failures
    // throw.
    void CreateTextures(PyroDevice& device, PyroImageDecoder& decoder);
    void ReleaseTextures();

    // The living particles of all the emitters made from the file: running
    // state shared by them, not the file's contents, hence handed out by a
    // const file.
    PyroParticleBudget& GetParticleBudget() const { return particleBudget_; }

    const std::vector<std::unique_ptr<PyroShape>>& GetShapes() const { return shapes_; }
    const std::vector<std::unique_ptr<PyroInstance>>& GetInstances() const { return instances_; }
    const std::vector<std::unique_ptr<PyroGeometry>>& GetGeometries() const { return geometries_; }

private:
    friend class PyroFileReader;

    std::vector<std::unique_ptr<Image>> images_;
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::unique_ptr<PyroGeometry>> geometries_;
    std::vector<std::unique_ptr<PyroInstance>> instances_;
    std::vector<std::unique_ptr<PyroShape>> shapes_;
    std::vector<std::unique_ptr<PyroEmitterDefinition>> emitters_;
    mutable PyroParticleBudget particleBudget_{kPyroMaxFileParticles};
};

}  // namespace host::particles
