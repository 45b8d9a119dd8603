/*
 * Turns a resource locator or an open stream into a particle effects file, with the back end
 * chosen by the extension of the stream's name. LoadEffectsFile opens the stream through the
 * resource loader's repository and hands it to CreateEffectsFile. CreateEffectsFile lowercases the
 * extension and builds either a Pyro file from a random-access form of the stream or a Magic file
 * from the stream and the locator.
 */
#include "engine/media/ParticleFactory.h"

#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/PathUtils.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/MagicParticleEffectsFile.h"
#include "engine/media/PyroParticleEffectsFile.h"

namespace kol {

namespace {

// The Pyro file seeks in its input, so it is given the stream in random-access form.
RefCounterPtr<ParticleEffectsFile> CreatePyroFile(const RefCounterPtr<Renderer>& renderer,
                                                  const RefCounterPtr<InputStream>& stream) {
    return MakeRef<PyroParticleEffectsFile>(renderer, InputStream::GetRandomAccessStream(stream));
}

RefCounterPtr<ParticleEffectsFile> CreateMagicFile(const RefCounterPtr<Renderer>& renderer,
                                                   const RefCounterPtr<InputStream>& stream,
                                                   const ResourceLocator& locator) {
    // Unlike the Pyro file, the Magic file also gets the locator alongside the stream.
    return MakeRef<MagicParticleEffectsFile>(renderer, *stream, locator);
}

}  // namespace

void ParticleFactory::LoadEffectsFile(const RefCounterPtr<Renderer>& renderer, const ResourceLocator& locator,
                                      RefCounterPtr<ParticleEffectsFile>& out) {
    RefCounterPtr<InputStream> stream;
    // On false nothing is created, and the locator's path is thrown as not found.
    if (!ResourceLoader::GetInstance()->GetResourceRepository()->TryOpenResource(locator, stream)) {
        ThrowResourceNotFound(locator.GetPath());
    }
    CreateEffectsFile(locator, out, renderer, stream);
}

void ParticleFactory::CreateEffectsFile(const ResourceLocator& locator,
                                        RefCounterPtr<ParticleEffectsFile>& out,
                                        const RefCounterPtr<Renderer>& renderer,
                                        const RefCounterPtr<InputStream>& stream) {
    std::string extension;
    // The extension comes from the stream's name, not the locator's path. Lowercasing makes
    // "Fire.PYRO" match "pyro".
    SplitFileExtension(stream->GetName(), &extension, nullptr);
    extension = ToLowerUtf8(extension);
    if (extension == "pyro") {
        out = CreatePyroFile(renderer, stream);
    } else if (extension == "ptc") {
        out = CreateMagicFile(renderer, stream, locator);
    } else {
        ThrowException("Unsupported particle effects file: '" + stream->GetName() + "'.");
    }
}

}  // namespace kol
