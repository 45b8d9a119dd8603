/*
 * Loads a .pyro file through the renderer's shared Pyro library and makes Pyro emitters of its
 * effects. The constructor reads the file through a stream adapter, then makes the shape textures
 * with the library's device and the engine image decoder. Both adapters are locals, used only
 * while these calls run. Emitters made here hold a reference on this file.
 */
#include "engine/media/PyroParticleEffectsFile.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/media/PyroDeviceImpl.h"
#include "engine/media/PyroFileIO.h"
#include "engine/media/PyroImageDecoder.h"
#include "engine/media/PyroParticleEmitter.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroFile.h"
#include "host/particles/PyroLibrary.h"

namespace kol {

PyroParticleEffectsFile::PyroParticleEffectsFile(const RefCounterPtr<Renderer>& renderer,
                                                 const RefCounterPtr<InputRandomAccessStream>& stream)
    : renderer_(renderer), library_(renderer) {
    try {
        impl::PyroFileIO input(stream);
        // Library errors while reading the file or making textures become kol::Exception, and the
        // log line is written only after both steps succeed.
        file_ = library_->GetLibrary().LoadFile(input);
        impl::PyroImageDecoder decoder;
        file_->CreateTextures(library_->GetDevice(), decoder);
    } catch (const host::particles::PyroException& failure) {
        ThrowException(failure.what());
    }
    GetDebugLog(LogSeverityInfo) << "Pyro particles loaded: '" << stream->GetName() << "'.";
}

PyroParticleEffectsFile::~PyroParticleEffectsFile() = default;

int PyroParticleEffectsFile::GetEmitterCount() const {
    return file_->GetEmitterCount();
}

std::string PyroParticleEffectsFile::GetEmitterName(int index) const {
    // An index outside the file's emitters gives an empty name.
    return index >= 0 && index < file_->GetEmitterCount() ? file_->GetEmitter(index).name : std::string();
}

void PyroParticleEffectsFile::CreateEmitter(const ParticleEmitter& source,
                                            RefCounterPtr<ParticleEmitter>& out) {
    // Only Pyro emitters can be copied; any other emitter type throws an invalid argument.
    const auto* pyro = dynamic_cast<const PyroParticleEmitter*>(&source);
    if (pyro == nullptr) {
        ThrowInvalidArgument("PyroParticleEffectsFile::CreateEmitter");
    }
    out = RefCounterPtr<ParticleEmitter>(new PyroParticleEmitter(*pyro));
}

void PyroParticleEffectsFile::CreateEmitterByName(const std::string& name,
                                                  RefCounterPtr<ParticleEmitter>& out) {
    // The new emitter keeps this file alive through its own reference. An unknown name throws from
    // the emitter's constructor.
    out = RefCounterPtr<ParticleEmitter>(
        new PyroParticleEmitter(RefCounterPtr<PyroParticleEffectsFile>(this), name));
}

}  // namespace kol
