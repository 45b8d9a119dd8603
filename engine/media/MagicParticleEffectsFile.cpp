/*
 * Loads a particle effects file through the particle library and makes emitters from it. The
 * constructor reads the whole stream into memory and opens it in the library. It walks the file's
 * folder tree to collect every emitter path, loads each path through the shared manager as a
 * prototype, and updates atlases from the locator's folder before closing the file. Emitters are
 * made by duplicating a named prototype or another emitter's instance, and each
 * MagicParticleEmitter owns its instance. SetScale and the first emitter constructor multiply the
 * library scale by the content scale, and GetScale divides it back out.
 */
#include "engine/media/MagicParticleEffectsFile.h"

#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/resources/GraphicsSetScale.h"
#include "engine/graphics/ObjectPlacement.h"

namespace kol {
namespace {

using namespace host::particles;

// The paths of every emitter below the file's current folder, folders first entered and left again.
void CollectEmitterPaths(HM_FILE file, const std::string& prefix, std::vector<std::string>& paths) {
    MAGIC_FIND_DATA find;
    // Subfolders are held back until this folder's listing ends, so emitters of a folder come
    // before those of its subfolders.
    std::vector<std::string> folders;
    for (const char* name = Magic_FindFirst(file, &find, MAGIC_FOLDER_AND_EMITTER); name != nullptr;
         name = Magic_FindNext(file, &find)) {
        // An animate value of 0 marks a folder, and any other value an emitter; an emitter "fire"
        // inside folder "fx" gets the path "fx/fire".
        if (find.animate == 0) {
            folders.push_back(name);
        } else {
            paths.push_back(prefix + name);
        }
    }
    for (const std::string& folder : folders) {
        // A folder the library cannot enter is skipped with all its contents; ".." returns to the
        // parent so that the next sibling is entered from the same place.
        if (Magic_SetCurrentFolder(file, folder.c_str()) == MAGIC_SUCCESS) {
            CollectEmitterPaths(file, prefix + folder + "/", paths);
            Magic_SetCurrentFolder(file, "..");
        }
    }
}

// The locator's path up to and including its last "/".
std::string FolderOf(const ResourceLocator& locator) {
    const std::string& path = locator.GetPath();
    const size_t slash = path.rfind('/');
    // "effects/fire.ptc" gives "effects/", and a path without "/" gives the empty text.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

float GetContentScale() {
    return ScaleByGraphicsSet(1.0f);
}

}  // namespace

MagicParticleEffectsFile::MagicParticleEffectsFile(const RefCounterPtr<Renderer>& renderer,
                                                   InputStream& stream, const ResourceLocator& locator)
    : renderer_(renderer) {
    std::vector<uint8_t> bytes;
    ReadStreamBytes(bytes, stream, stream.GetSize());
    // The sentry is acquired before the early return below, so the destructor can still reach the
    // factory and manager when the data could not be opened.
    sentry_ = MP_ManagerSentry::Acquire(renderer);
    const HM_FILE file = Magic_OpenFileInMemory(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Data the library cannot open leaves the file without prototypes and throws nothing.
    if (file == 0) {
        return;
    }
    LoadEmitters(file);
    // The atlas update runs once all emitters are loaded, with the folder where atlas images are
    // looked up.
    GetManager().UpdateAtlases(FolderOf(locator));
    Magic_CloseFile(file);
}

MagicParticleEffectsFile::~MagicParticleEffectsFile() {
    // Prototypes are unloaded before the atlas update, in the same order the emitter destructor
    // uses.
    prototypes_.clear();
    GetManager().UpdateAtlases("");
    sentry_->GetFactory().UnregisterRenderer(*renderer_);
}

void MagicParticleEffectsFile::LoadEmitters(HM_FILE file) {
    std::vector<std::string> paths;
    // Paths are relative to the file's top folder and joined with "/".
    CollectEmitterPaths(file, "", paths);
    for (const std::string& path : paths) {
        // A path the manager fails to load is skipped, so GetEmitterCount can be lower than the
        // number of paths found.
        if (auto instance = GetManager().LoadEmitter(file, path)) {
            prototypes_.push_back(std::move(instance));
        }
    }
}

std::string MagicParticleEffectsFile::GetEmitterName(int index) const {
    if (index < 0 || index >= GetEmitterCount()) {
        return {};
    }
    return prototypes_[size_t(index)]->GetName();
}

void MagicParticleEffectsFile::CreateEmitter(const ParticleEmitter& source,
                                             RefCounterPtr<ParticleEmitter>& out) {
    // Only an emitter of this kind can be copied; any other kind throws an invalid-argument
    // exception.
    const auto* magic = dynamic_cast<const MagicParticleEmitter*>(&source);
    if (magic == nullptr) {
        ThrowInvalidArgument("MagicParticleEffectsFile::CreateEmitter");
    }
    // The copy keeps the source's base settings and emission flag but gets its own duplicated
    // instance; the copy constructor does not apply the content scale again.
    std::unique_ptr<impl::MagicEmitterInstance> instance = magic->GetInstance().Duplicate();
    if (!instance) {
        ThrowException("Magic particle effect duplicate failed: " + source.GetName() + ".");
    }
    out = RefCounterPtr<ParticleEmitter>(new MagicParticleEmitter(*magic, std::move(instance)));
}

void MagicParticleEffectsFile::CreateEmitterByName(const std::string& name,
                                                   RefCounterPtr<ParticleEmitter>& out) {
    impl::MagicEmitterInstance* prototype = nullptr;
    // A linear search in which the first prototype with the name wins when names repeat.
    for (const auto& candidate : prototypes_) {
        if (candidate->GetName() == name) {
            prototype = candidate.get();
            break;
        }
    }
    if (prototype == nullptr) {
        ThrowException("Invalid particle emitter: " + name + ".");
    }
    prototype->PrepareIntervalCache();
    std::unique_ptr<impl::MagicEmitterInstance> instance = prototype->Duplicate();
    if (!instance) {
        ThrowException("Magic particle effect duplicate failed: " + name + ".");
    }
    // The new emitter holds a reference to this file, which keeps the file alive for as long as
    // the emitter exists.
    out = RefCounterPtr<ParticleEmitter>(
        new MagicParticleEmitter(RefCounterPtr<MagicParticleEffectsFile>(this), name, std::move(instance)));
}

MagicParticleEmitter::MagicParticleEmitter(const RefCounterPtr<MagicParticleEffectsFile>& file,
                                           std::string name,
                                           std::unique_ptr<impl::MagicEmitterInstance> instance)
    : ParticleEmitter(file, std::move(name)), instance_(std::move(instance)) {
    const HM_EMITTER handle = instance_->GetHandle();
    // With a library scale of 1 and a content scale of 2, the library scale becomes 2, and
    // GetScale then reports 1.
    Magic_SetScale(handle, Magic_GetScale(handle) * GetContentScale());
}

MagicParticleEmitter::MagicParticleEmitter(const MagicParticleEmitter& source,
                                           std::unique_ptr<impl::MagicEmitterInstance> instance)
    : ParticleEmitter(source), instance_(std::move(instance)), emitting_(source.emitting_) {}

MagicParticleEmitter::~MagicParticleEmitter() {
    // The base class still holds the file at this point, so GetMagicFile is valid for the atlas
    // update.
    instance_.reset();
    GetMagicFile().GetManager().UpdateAtlases("");
}

void MagicParticleEmitter::ReadSettings(SettingsNode& settings) {
    const std::string loopMode = settings.GetString("LoopMode");
    // The match is exact, so "Loop" gives mode 0.
    const int mode = loopMode == "loop" ? 1 : loopMode == "forever" ? 2 : 0;
    Magic_SetLoopMode(instance_->GetHandle(), mode);
    // The flag tells an absent "Direction" apart from an explicit 0, so only a present value
    // changes the direction.
    bool notFound = false;
    const float direction = settings.GetFloat("Direction", 0.0f, &notFound);
    if (!notFound) {
        SetDirection(*this, direction);
    }
}

void MagicParticleEmitter::SetScale(float scale) {
    Magic_SetScale(instance_->GetHandle(), scale * GetContentScale());
}

float MagicParticleEmitter::GetScale() const {
    return Magic_GetScale(instance_->GetHandle()) / GetContentScale();
}

void MagicParticleEmitter::SetEmitting(bool on) {
    // Only Playing counts as playing here: switching on starts an Interrupted or Stopped instance,
    // and switching off interrupts only a playing one. The flag is stored either way, so that
    // Reset follows it.
    const bool playing = instance_->GetState() == impl::MagicEmitterInstance::Playing;
    if (on && !playing) {
        instance_->SetState(impl::MagicEmitterInstance::Playing);
    } else if (!on && playing) {
        instance_->SetState(impl::MagicEmitterInstance::Interrupted);
    }
    emitting_ = on;
}

bool MagicParticleEmitter::IsPlaying() const {
    // An Interrupted instance still counts as playing while its living particles finish; only
    // Stopped ends it.
    return instance_->GetState() != impl::MagicEmitterInstance::Stopped;
}

bool MagicParticleEmitter::IsLooping() const {
    // The library's loop mode or the base class's duration or restart delay makes the emitter
    // loop.
    return Magic_GetLoopMode(instance_->GetHandle()) != 0 || ParticleEmitter::IsLooping();
}

void MagicParticleEmitter::Reset() {
    instance_->Restart();
    // After a restart the state follows the emission flag, so an emitter that was switched off
    // restarts interrupted.
    instance_->SetState(emitting_ ? impl::MagicEmitterInstance::Playing
                                  : impl::MagicEmitterInstance::Interrupted);
}

void MagicParticleEmitter::UpdateParticles(float /*elapsed*/, float dt) {
    // Only the plain position: anchors and translations move the drawing, not the emitter.
    const FloatPoint position = SumPlacementOffsets(GetPlacement().positions);
    const MAGIC_POSITION magicPosition{position.x, position.y};
    Magic_SetEmitterPosition(instance_->GetHandle(), &magicPosition);
    // dt is multiplied by 1000 for the instance, so a dt of 0.016 becomes 16.
    instance_->Update(double(dt) * 1000.0);
}

void MagicParticleEmitter::RenderParticles() {
    const ObjectPlacement& placement = GetPlacement();
    const FloatPoint plain = SumPlacementOffsets(placement.positions);
    const FloatPoint placed = placement.GetAnchoredPosition();
    // The difference between the anchored and the plain position moves only the drawing. For
    // example, plain (10, 20) and anchored (4, 20) give an offset of (-6, 0).
    instance_->SetRenderOffset({placed.x - plain.x, placed.y - plain.y});
    instance_->Draw(*GetFile().GetRenderer());
}

void MagicParticleEmitter::SetDirection(MagicParticleEmitter& emitter, float angle) {
    const HM_EMITTER handle = emitter.instance_->GetHandle();
    Magic_SetEmitterDirectionMode(handle, 0);
    Magic_SetEmitterDirection(handle, &angle);
}

}  // namespace kol
