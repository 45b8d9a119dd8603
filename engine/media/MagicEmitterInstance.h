#pragma once

#include <memory>
#include <string>

#include "engine/core/base/Geometry.h"
#include "host/particles/MagicParticles.h"

namespace kol {

class MP_Atlas;
class Renderer;

namespace impl {

class MagicEmitterManager;
class MagicIntervalCache;

// One emitter of the second particle library as the engine drives it: its
// handle, its state (stopped, playing, interrupted: no new particles, the
// living ones finish), a pending restart, its interval cache and the atlas it
// draws from. It joins its manager's list while it lives.
class MagicEmitterInstance {
public:
    enum State : int { Stopped = 0, Playing = 1, Interrupted = 2 };

    // Takes over a loaded handle; playing.
    MagicEmitterInstance(MagicEmitterManager& manager, host::particles::HM_EMITTER handle);
    // Leaves the manager's list and unloads the handle.
    ~MagicEmitterInstance();
    MagicEmitterInstance(const MagicEmitterInstance&) = delete;
    MagicEmitterInstance& operator=(const MagicEmitterInstance&) = delete;

    // A new instance of the same effect: state and interval cache copied, render
    // offset 0, restart pending. Null when the library cannot duplicate it.
    std::unique_ptr<MagicEmitterInstance> Duplicate() const;

    host::particles::HM_EMITTER GetHandle() const { return handle_; }
    // The library's name for the emitter; empty when it has none.
    std::string GetName() const;
    int GetState() const { return state_; }
    bool IsRestartPending() const { return needsRestart_; }
    MagicIntervalCache* GetIntervalCache() const { return intervalCache_; }

    // Atlas marks set when the file is loaded.
    bool HasAtlas() const { return hasAtlas_; }
    void SetHasAtlas() { hasAtlas_ = true; }
    void SetStaticAtlas(const std::string& fileName) { staticAtlas_ = fileName; }

    // Starts the effect again: at its first interval (through the interval cache)
    // when it has one, else at time 0.
    void Restart();
    // Prepares the interval cache of an effect that starts later than its time 0.
    void PrepareIntervalCache();
    void SetState(int state);
    void Update(double milliseconds);
    void SetRenderOffset(const FloatPoint& offset) { renderOffset_ = offset; }
    void Draw(Renderer& renderer);
    // The kept atlas was deleted: the next drawing looks it up again.
    void ForgetDrawingAtlas() { drawingAtlas_ = nullptr; }

private:
    void MoveToFirstInterval();

    MagicEmitterManager& manager_;
    host::particles::HM_EMITTER handle_;
    int state_ = Playing;
    bool needsRestart_ = false;
    bool hasAtlas_ = false;
    std::string staticAtlas_;
    MagicIntervalCache* intervalCache_ = nullptr;  // owned by the manager
    MP_Atlas* drawingAtlas_ = nullptr;             // owned by the manager
    FloatPoint renderOffset_;
};

}  // namespace impl
}  // namespace kol
