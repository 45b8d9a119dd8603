/*
 * Simulates and draws the particles of one emitter instance. MoveAndEmit sets the emitter position
 * and adds newborn particles to each layer's state. Update ages and moves them, and drops the
 * dead. Render batches them into quads on the library's shared particle buffer. The layer at index
 * l of layers_ always belongs to definition_.layers[l]. particleCount_ and the shared file budget
 * are raised in Spawn and lowered in Update, KillParticles and the destructor, so the two always
 * change together.
 */
#include "host/particles/PyroEmitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "host/particles/PyroLibrary.h"

namespace host::particles {

namespace {

// Sines of a full turn in 1024 steps: particles look their rotation up.
constexpr int kSineSteps = 1024;

const std::array<float, kSineSteps>& SineTable() {
    // The table is built once, on first use, and then shared by every emitter.
    static const std::array<float, kSineSteps> table = [] {
        std::array<float, kSineSteps> values{};
        for (int i = 0; i < kSineSteps; ++i) {
            values[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineSteps));
        }
        return values;
    }();
    return table;
}

// An angle kept within one turn either way, so that its table step fits an int.
float WrapDegrees(float angle) {
    // Angles are reduced only past one turn. For example, 725 becomes 5, while 360 stays as it is.
    return angle > 360.0f || angle < -360.0f ? std::fmod(angle, 360.0f) : angle;
}

uint8_t ToByte(float value) {
    // The value is clamped to [0, 1] and rounded, so 0.5 gives 128 and 2.0 gives 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The vertex layout the device expects for particle quads: position, reciprocal W, packed colour
// and texture coordinates. The static_assert ties its size to kPyroParticleVertexSize.
struct ParticleVertex {
    float x, y, z, reciprocalW;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(ParticleVertex) == kPyroParticleVertexSize);

// The quad's corners in order: top-left, top-right, bottom-right, bottom-left. Each has its
// texture corner and its unit offset from the centre.
constexpr float kCornerU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
constexpr float kCornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

}  // namespace

PyroEmitter::PyroEmitter(PyroLibrary& library, const PyroEmitterDefinition& definition,
                         PyroParticleBudget& fileParticles)
    : library_(library),
      definition_(definition),
      fileParticles_(fileParticles),
      layers_(definition.layers.size()),
      random_(library.TakeSeed()) {}

PyroEmitter::~PyroEmitter() {
    // Particles still alive go back to the shared file budget.
    fileParticles_.Give(particleCount_);
}

float PyroEmitter::Random() {
    // A linear congruential step. The top 24 bits of the state are scaled by 2 / 2^24 and shifted
    // down by 1: 0 gives -1 and 2^23 gives 0.
    random_ = random_ * 1664525u + 1013904223u;
    return static_cast<float>(random_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void PyroEmitter::Update(float /*time*/, float dt) {
    size_t died = 0;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const PyroLayerDefinition& layer = definition_.layers[l];
        std::vector<Particle>& particles = layers_[l].particles;
        for (size_t i = 0; i < particles.size();) {
            Particle& particle = particles[i];
            particle.lifeFraction += particle.lifeRate * dt;
            // The negated test also removes a particle whose life fraction became NaN.
            if (!(particle.lifeFraction < 1.0f)) {
                // Swap-and-pop: the last particle fills the slot and i stays put, so the moved
                // particle is updated in this same pass. Particle order is not kept.
                particle = particles.back();
                particles.pop_back();
                ++died;
                continue;
            }
            const float life = particle.lifeFraction;
            // Velocity changes before position, so this step's acceleration already moves the
            // particle.
            particle.velocityX += layer.accelerationX.Sample(life) * dt;
            particle.velocityY += layer.accelerationY.Sample(life) * dt;
            particle.x += particle.velocityX * dt;
            particle.y += particle.velocityY * dt;
            particle.angle = WrapDegrees(particle.angle + layer.spin.Sample(life) * dt);
            ++i;
        }
    }
    particleCount_ -= died;
    // The deaths are handed back to the file budget in one call, after all layers.
    fileParticles_.Give(died);
}

void PyroEmitter::MoveAndEmit(float x, float y, float /*z*/, float time, float dt, bool emitting) {
    // The position is stored even when not emitting, so the next emission starts from where the
    // emitter is.
    x_ = x;
    y_ = y;
    if (!emitting) {
        return;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        EmitLayer(definition_.layers[l], layers_[l], time, dt);
    }
}

void PyroEmitter::EmitLayer(const PyroLayerDefinition& layer, LayerState& state, float time, float dt) {
    float layerTime = time - layer.startTime;
    if (layerTime < 0.0f) {
        return;
    }
    if (layer.emitLength > 0.0f) {
        if (layer.looping) {
            // A looping layer restarts its curves every emitLength seconds. A non-looping one
            // stops emitting after them.
            layerTime = std::fmod(layerTime, layer.emitLength);
        } else if (layerTime >= layer.emitLength) {
            return;
        }
    }
    const float rate = layer.rate.Evaluate(layerTime) + layer.rateVariation.Evaluate(layerTime) * Random();
    const float room = static_cast<float>(GetRoom());
    state.emissionDebt =
        std::clamp(state.emissionDebt + std::max(rate, 0.0f) * std::max(dt, 0.0f), 0.0f, room);
    const int count = static_cast<int>(state.emissionDebt);
    state.emissionDebt -= static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // The room is measured once, before these spawns, and count never exceeds it, so neither
        // limit is passed.
        Spawn(layer, state, layerTime);
    }
}

size_t PyroEmitter::GetRoom() const {
    // The emitter's own limit minus its living particles, or the file budget's room, whichever is
    // smaller.
    return std::min(kPyroMaxEmitterParticles - particleCount_, fileParticles_.GetRoom());
}

void PyroEmitter::Spawn(const PyroLayerDefinition& layer, LayerState& state, float layerTime) {
    const float life = layer.life.Evaluate(layerTime) + layer.lifeVariation.Evaluate(layerTime) * Random();
    // A life of zero, a negative life or NaN produces no particle, but its share of the debt is
    // still spent.
    if (!(life > 0.0f)) {
        return;
    }
    const float speed = layer.speed.Evaluate(layerTime) + layer.speedVariation.Evaluate(layerTime) * Random();
    const float degrees =
        layer.direction.Evaluate(layerTime) + layer.spread.Evaluate(layerTime) * Random() * 0.5f;
    const double radians = degrees * std::numbers::pi / 180.0;
    Particle particle;
    particle.x = x_;
    particle.y = y_;
    particle.velocityX = speed * static_cast<float>(std::cos(radians));
    particle.velocityY = speed * static_cast<float>(std::sin(radians));
    particle.lifeFraction = 0.0f;
    // A life of 2 seconds gives a rate of 0.5, so the particle reaches fraction 1 after 2 seconds.
    particle.lifeRate = 1.0f / life;
    // A size variation of 0.2 gives factors between 0.8 and 1.2.
    particle.sizeFactor = 1.0f + layer.sizeVariation.Evaluate(layerTime) * Random();
    particle.angle = 0.0f;
    state.particles.push_back(particle);
    ++particleCount_;
    fileParticles_.Take(1);
}

bool PyroEmitter::HasParticles() const {
    return particleCount_ > 0;
}

bool PyroEmitter::HasLoopingLayer() const {
    return std::any_of(definition_.layers.begin(), definition_.layers.end(),
                       [](const PyroLayerDefinition& layer) { return layer.looping; });
}

void PyroEmitter::KillParticles() {
    for (LayerState& state : layers_) {
        state.particles.clear();
        state.emissionDebt = 0.0f;
    }
    // Every particle goes back to the budget, and the emission debt is cleared so no stale births
    // follow.
    fileParticles_.Give(particleCount_);
    particleCount_ = 0;
}

int PyroEmitter::GetParticleCount() const {
    return static_cast<int>(particleCount_);
}

void PyroEmitter::Render() {
    // Without the library's particle buffer nothing is drawn, but the particles go on living.
    if (library_.GetParticleBuffer() == nullptr) {
        return;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (!layers_[l].particles.empty()) {
            RenderLayer(definition_.layers[l], layers_[l]);
        }
    }
}

void PyroEmitter::RenderLayer(const PyroLayerDefinition& layer, const LayerState& state) {
    PyroDevice& device = library_.GetDevice();
    PyroVertexBuffer& buffer = *library_.GetParticleBuffer();
    auto* vertices = reinterpret_cast<ParticleVertex*>(library_.GetBatchVertices().data());
    const int batchQuads = library_.GetBatchQuads();
    const bool rgba = library_.GetColorOrder() == kPyroColorOrderRGBA;
    const std::array<float, kSineSteps>& sine = SineTable();
    const int frameCount = layer.shape != nullptr ? static_cast<int>(layer.shape->frames.size()) : 0;

    // Additive layers add source times alpha onto the target. The others use ordinary alpha
    // blending.
    device.SetRenderState(kPyroRenderStateAlphaBlend, 1);
    device.SetBlendFactors(kPyroBlendSourceAlpha,
                           layer.additive ? kPyroBlendOne : kPyroBlendOneMinusSourceAlpha);
    PyroTexture* batchTexture = nullptr;
    int quads = 0;
    auto flush = [&] {
        // A batch that fails to fill is not drawn. quads is still reset, so those particles are
        // skipped for this frame.
        if (quads > 0 && buffer.Fill(vertices, 0, quads * 4 * kPyroParticleVertexSize, false) >= 0) {
            device.DrawQuads(buffer, 0, quads);
        }
        quads = 0;
    };
    // The device starts with no texture, matching batchTexture, so an untextured first batch needs
    // no switch.
    device.SetTexture(0, nullptr);
    for (const Particle& particle : state.particles) {
        const float life = particle.lifeFraction;
        PyroTexture* texture =
            frameCount > 0 ? layer.shape->frames[static_cast<int>(life * frameCount)].texture.get() : nullptr;
        // A batch is flushed when the texture changes or when it reaches batchQuads, the library's
        // batch size.
        if (texture != batchTexture || quads == batchQuads) {
            flush();
            if (texture != batchTexture) {
                batchTexture = texture;
                device.SetTexture(0, texture);
            }
        }
        const uint8_t r = ToByte(layer.red.Sample(life));
        const uint8_t g = ToByte(layer.green.Sample(life));
        const uint8_t b = ToByte(layer.blue.Sample(life));
        const uint32_t a = ToByte(layer.alpha.Sample(life));
        // The device reads the word's lowest byte as red (RGBA) or blue (BGRA).
        const uint32_t color = rgba ? (r | g << 8 | b << 16 | a << 24) : (b | g << 8 | r << 16 | a << 24);
        const float half = layer.size.Sample(life) * particle.sizeFactor * 0.5f * scale_;
        // The angle becomes a table step, and the mask wraps negative steps. For example, 90
        // degrees gives step 256 and -1 step gives 1023.
        const int step = static_cast<int>(particle.angle * (kSineSteps / 360.0f)) & (kSineSteps - 1);
        const float s = sine[step] * half;
        // The cosine is read a quarter turn ahead in the sine table. At step 256, s is the full
        // half-size and c is 0.
        const float c = sine[(step + kSineSteps / 4) & (kSineSteps - 1)] * half;
        const float centerX = particle.x * scale_;
        const float centerY = particle.y * scale_;
        ParticleVertex* quad = vertices + quads * 4;
        for (int k = 0; k < 4; ++k) {
            // Each unit corner is rotated by the angle and scaled by the half-size around the
            // scaled centre. Z is 0 and reciprocal W is 1.
            quad[k] = {centerX + kCornerX[k] * c - kCornerY[k] * s,
                       centerY + kCornerX[k] * s + kCornerY[k] * c,
                       0.0f,
                       1.0f,
                       color,
                       kCornerU[k],
                       kCornerV[k]};
        }
        ++quads;
    }
    // Draws whatever is left of the last batch.
    flush();
}

}  // namespace host::particles
