/*
 * Drives one library emitter per engine emitter and maps the engine's scale, emission switch and
 * life-cycle queries onto it. Scales are stored in the library multiplied by the platform's
 * content scale. With the exact-count setting on and emission off, the emitter is frozen: it is
 * neither updated nor drawn. particlesShown_ records that particles have been seen, so an effect
 * that has produced none yet still counts as playing.
 */
#include "engine/media/PyroParticleEmitter.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "host/particles/PyroEmitter.h"
#include "host/particles/PyroException.h"
#include "host/particles/PyroLibrary.h"

namespace kol {

namespace {

float GetContentScale() {
    return PlatformSingleton::GetInstance()->GetCurrentGraphicsSet().scale;
}

std::unique_ptr<host::particles::PyroEmitter> CreateLibraryEmitter(PyroParticleEffectsFile& file,
                                                                   const std::string& name) {
    try {
        // Library errors, such as an unknown effect name, become kol::Exception.
        return file.GetLibrary().GetLibrary().CreateEmitter(file.GetLibraryFile(), name);
    } catch (const host::particles::PyroException& failure) {
        ThrowException(failure.what());
    }
}

}  // namespace

PyroParticleEmitter::PyroParticleEmitter(const RefCounterPtr<PyroParticleEffectsFile>& file,
                                         const std::string& name)
    : ParticleEmitter(file, name), emitter_(CreateLibraryEmitter(*file, name)) {
    // The library's own scale is multiplied by the content scale; for example, 1 at content scale
    // 2 becomes 2, which GetScale reports back as 1.
    emitter_->SetScale(emitter_->GetScale() * GetContentScale());
}

PyroParticleEmitter::PyroParticleEmitter(const PyroParticleEmitter& other)
    : ParticleEmitter(other),
      emitter_(CreateLibraryEmitter(other.GetPyroFile(), other.GetName())),
      exactCount_(other.exactCount_),
      emitting_(other.emitting_) {
    // The source's library scale already includes the content scale, so it is copied as is.
    // particlesShown_ is not copied, so the copy counts as playing until it shows particles.
    emitter_->SetScale(other.emitter_->GetScale());
}

PyroParticleEmitter::~PyroParticleEmitter() = default;

void PyroParticleEmitter::ReadSettings(SettingsNode& settings) {
    exactCount_ = settings.GetBool("ExactParticleCountEmitter", false);
}

void PyroParticleEmitter::SetScale(float scale) {
    emitter_->SetScale(scale * GetContentScale());
}

float PyroParticleEmitter::GetScale() const {
    // Dividing by the content scale returns the value in design units, undoing the multiplication
    // in SetScale.
    return emitter_->GetScale() / GetContentScale();
}

bool PyroParticleEmitter::IsPlaying() const {
    // With the exact-count setting only the emission switch counts. Otherwise the effect plays
    // before its first particles appear and for as long as any are alive.
    if (exactCount_) {
        return IsEmitting();
    }
    return !particlesShown_ || emitter_->HasParticles();
}

bool PyroParticleEmitter::IsLooping() const {
    return emitter_->HasLoopingLayer() || ParticleEmitter::IsLooping();
}

void PyroParticleEmitter::Reset() {
    // Clearing particlesShown_ lets the effect count as playing again until new particles appear.
    emitter_->KillParticles();
    particlesShown_ = false;
}

void PyroParticleEmitter::UpdateParticles(float elapsed, float dt) {
    // A frozen emitter's simulation does not advance, so it resumes where it stopped.
    if (IsFrozen()) {
        return;
    }
    emitter_->Update(elapsed, dt);
    // The anchored place without the centre: positions, the anchor parent's offset, translations.
    const FloatPoint position = GetPlacement().GetAnchoredPosition();
    const float scale = emitter_->GetScale();
    // The engine position is divided by the library scale, so (200, 100) at scale 2 becomes (100,
    // 50). emitting_ decides whether new particles are made.
    emitter_->MoveAndEmit(position.x / scale, position.y / scale, 0.0f, elapsed, dt, emitting_);
    if (!particlesShown_ && emitter_->HasParticles()) {
        particlesShown_ = true;
    }
}

void PyroParticleEmitter::RenderParticles() {
    if (!IsFrozen()) {
        emitter_->Render();
    }
}

// Counts the library emitter's live particles.
int PyroParticleEmitter::GetParticleCount() const {
    return emitter_->GetParticleCount();
}

}  // namespace kol
