#pragma once

#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/media/PyroLibrary.h"
#include "engine/render/Renderer.h"

namespace host::particles {
class PyroFile;
}

namespace kol {

// A ".pyro" effects file loaded by the renderer's Pyro library.
class PyroParticleEffectsFile : public ParticleEffectsFile {
public:
    // Reads the file and makes its shape textures; a file the library rejects
    // throws kol::Exception with the library's text.
    PyroParticleEffectsFile(const RefCounterPtr<Renderer>& renderer,
                            const RefCounterPtr<InputRandomAccessStream>& stream);
    ~PyroParticleEffectsFile() override;

    const RefCounterPtr<Renderer>& GetRenderer() const override { return renderer_; }
    int GetEmitterCount() const override;
    std::string GetEmitterName(int index) const override;
    // The source must be a PyroParticleEmitter.
    void CreateEmitter(const ParticleEmitter& source, RefCounterPtr<ParticleEmitter>& out) override;
    // "Unable to find Pyro emitter '<name>'" for a name the file lacks.
    void CreateEmitterByName(const std::string& name, RefCounterPtr<ParticleEmitter>& out) override;

    impl::PyroLibrary& GetLibrary() const { return library_.Get(); }
    const host::particles::PyroFile& GetLibraryFile() const { return *file_; }

private:
    RefCounterPtr<Renderer> renderer_;
    impl::SharedPyroLibrary library_;
    // After the library: the file goes before the library that loaded it.
    std::unique_ptr<host::particles::PyroFile> file_;
};

}  // namespace kol
