/*
 * Drives one loaded emitter through its states, updates and drawing. Each instance registers with
 * its manager when built, and on destruction leaves the manager's list, which unloads its handle.
 * A pending restart is carried out lazily by Update or Draw. Emitters with a first interval reach
 * it through an interval cache, which the manager supplies on the first restart. Drawing walks the
 * library's rendered particle lists, shifts each quad by the render offset, and sends it to an
 * atlas found once and kept.
 */
#include "engine/media/MagicEmitterInstance.h"

#include "engine/media/MP_Atlas.h"
#include "engine/media/MagicEmitterManager.h"

namespace kol::impl {

using namespace host::particles;

MagicEmitterInstance::MagicEmitterInstance(MagicEmitterManager& manager, HM_EMITTER handle)
    : manager_(manager), handle_(handle) {
    manager_.Add(*this);
}

MagicEmitterInstance::~MagicEmitterInstance() {
    manager_.Remove(*this);
}

std::unique_ptr<MagicEmitterInstance> MagicEmitterInstance::Duplicate() const {
    const HM_EMITTER handle = Magic_DuplicateEmitter(handle_);
    // A zero handle means the library could not duplicate the emitter, so nothing is registered.
    if (handle == 0) {
        return nullptr;
    }
    auto copy = std::make_unique<MagicEmitterInstance>(manager_, handle);
    copy->state_ = state_;
    // The copy's library state starts fresh, so the next Update or Draw restarts it before use.
    copy->needsRestart_ = true;
    copy->hasAtlas_ = hasAtlas_;
    copy->staticAtlas_ = staticAtlas_;
    copy->intervalCache_ = intervalCache_;
    return copy;
}

std::string MagicEmitterInstance::GetName() const {
    const char* name = Magic_GetEmitterName(handle_);
    return name != nullptr ? name : "";
}

void MagicEmitterInstance::MoveToFirstInterval() {
    // Requires intervalCache_ to be set. An empty file name is passed as null rather than as an
    // empty path.
    const std::string& file = intervalCache_->GetFileName();
    Magic_EmitterToInterval1(handle_, 1.0f, file.empty() ? nullptr : file.c_str());
}

void MagicEmitterInstance::Restart() {
    if (Magic_IsInterval1(handle_)) {
        if (intervalCache_ == nullptr) {
            // The cache is kept per emitter id, so duplicates of one effect share a single cache
            // and its file.
            intervalCache_ = &manager_.TakeIntervalCache(Magic_GetEmitterID(handle_));
        }
        MoveToFirstInterval();
    } else {
        Magic_Restart(handle_);
    }
    needsRestart_ = false;
}

void MagicEmitterInstance::PrepareIntervalCache() {
    if (Magic_IsInterval1(handle_) && intervalCache_ == nullptr) {
        Restart();
    }
}

void MagicEmitterInstance::SetState(int state) {
    // Playing and interrupted both start from the first interval when the
    // effect was stopped or has left it.
    const bool jump =
        !needsRestart_ && intervalCache_ != nullptr && (state_ == Stopped || !Magic_InInterval(handle_));
    switch (state) {
        case Playing:
            if (Magic_IsInterrupt(handle_)) {
                Magic_SetInterrupt(handle_, false);
            }
            if (jump) {
                MoveToFirstInterval();
            }
            state_ = Playing;
            break;
        case Stopped:
            // From the interrupted state the library is not told to stop; Draw and Update simply
            // skip the stopped instance.
            if (state_ != Interrupted) {
                Magic_Stop(handle_);
            }
            state_ = Stopped;
            break;
        case Interrupted:
            if (jump) {
                MoveToFirstInterval();
            }
            // With a restart pending the effect has not begun, so an interrupt leaves nothing to
            // finish and it becomes stopped.
            if (needsRestart_) {
                state_ = Stopped;
            } else {
                Magic_SetInterrupt(handle_, true);
                state_ = Interrupted;
            }
            break;
        default:
            break;
    }
}

void MagicEmitterInstance::Update(double milliseconds) {
    if (state_ == Stopped) {
        return;
    }
    if (needsRestart_) {
        Restart();
    }
    // Keeps the library's interrupt flag in step with the state, whatever cleared it.
    if (state_ == Interrupted && !Magic_IsInterrupt(handle_)) {
        Magic_SetInterrupt(handle_, true);
    }
    // False means the effect has run out; an interrupted one is only marked stopped, without
    // calling Magic_Stop.
    if (!Magic_Update(handle_, milliseconds)) {
        if (state_ != Interrupted) {
            Magic_Stop(handle_);
        }
        state_ = Stopped;
    }
}

void MagicEmitterInstance::Draw(Renderer& renderer) {
    if (state_ == Stopped) {
        return;
    }
    if (needsRestart_) {
        Restart();
    }
    // Outside its interval the effect has nothing to show.
    if (!Magic_InInterval(handle_)) {
        return;
    }
    MAGIC_RENDERING rendering;
    if (Magic_CreateFirstRenderedParticlesList(handle_, &rendering) <= 0) {
        return;
    }
    // The atlas is looked up once and kept until ForgetDrawingAtlas. The lookup uses the static
    // file name when set, else the first list's texture index.
    if (drawingAtlas_ == nullptr) {
        MP_Atlas* atlas = staticAtlas_.empty() ? manager_.GetAtlas(rendering.texture_id)
                                               : manager_.FindAtlasByFileName(staticAtlas_);
        drawingAtlas_ = atlas != nullptr ? atlas->GetAtlasForRenderer(renderer) : nullptr;
        if (drawingAtlas_ == nullptr) {
            return;
        }
    }
    MAGIC_PARTICLE_VERTEXES quad;
    do {
        // Each rendered list carries its own intense flag, applied before that list's quads.
        drawingAtlas_->SetIntense(rendering.intense != 0);
        while (Magic_GetNextParticleVertexes(&quad) == MAGIC_SUCCESS) {
            for (auto& corner : quad.corners) {
                corner.x += renderOffset_.x;
                corner.y += renderOffset_.y;
            }
            drawingAtlas_->DrawQuad(quad);
        }
        // Flushing per list keeps quads of different blend modes out of one batch.
        drawingAtlas_->Flush();
    } while (Magic_CreateNextRenderedParticlesList(&rendering) > 0);
}

}  // namespace kol::impl
