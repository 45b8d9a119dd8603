#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/particles/PyroEffect.h"
#include "host/particles/PyroParticleBudget.h"

namespace host::particles {

class PyroLibrary;

// One running instance of an emitter definition with particles of its own.
// Positions are in emitter units; drawing multiplies them by the scale. Its
// living particles count against kPyroMaxEmitterParticles and against the
// budget it shares with the other emitters of its file.
class PyroEmitter {
public:
    PyroEmitter(PyroLibrary& library, const PyroEmitterDefinition& definition,
                PyroParticleBudget& fileParticles);
    ~PyroEmitter();
    PyroEmitter(const PyroEmitter&) = delete;
    PyroEmitter& operator=(const PyroEmitter&) = delete;

    const std::string& GetName() const { return definition_.name; }
    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }

    // Ages, accelerates, moves and spins the living particles by dt seconds;
    // particles at the end of their life go.
    void Update(float time, float dt);
    // Moves the emitter and, when emitting, lets each layer whose time has
    // come emit the particles due in the dt seconds before emitter time time + dt.
    void MoveAndEmit(float x, float y, float z, float time, float dt, bool emitting);
    bool HasParticles() const;
    bool HasLoopingLayer() const;
    void KillParticles();
    // Draws every layer's particles as quads, in batches, through the library's device.
    void Render();

    int GetParticleCount() const;

private:
    struct Particle {
        float x, y;
        float velocityX, velocityY;
        float lifeFraction;  // 0 at birth, 1 at the end
        float lifeRate;      // life fraction per second
        float sizeFactor;
        float angle;  // degrees
    };

    struct LayerState {
        std::vector<Particle> particles;
        float emissionDebt = 0.0f;  // particles due but not yet born
    };

    // Room for particles to be born: below both this emitter's bound and the file's.
    size_t GetRoom() const;
    void EmitLayer(const PyroLayerDefinition& layer, LayerState& state, float time, float dt);
    void Spawn(const PyroLayerDefinition& layer, LayerState& state, float layerTime);
    void RenderLayer(const PyroLayerDefinition& layer, const LayerState& state);
    // A number in [-1, 1] from the emitter's own generator.
    float Random();

    PyroLibrary& library_;
    const PyroEmitterDefinition& definition_;
    PyroParticleBudget& fileParticles_;
    std::vector<LayerState> layers_;
    size_t particleCount_ = 0;  // of every layer
    float scale_ = 1.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    uint32_t random_;
};

}  // namespace host::particles
