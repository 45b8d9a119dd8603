#pragma once

// The contents of a ".pyro" file as the library keeps them: the scene's
// meshes, the particle shapes and the emitter definitions. docs/pyro-format.md
// gives the layout and what each value means here.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/particles/PyroCurve.h"
#include "host/particles/PyroHost.h"

namespace host::particles {

struct PyroPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct PyroTexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

using PyroIndexTriple = std::array<uint32_t, 3>;

struct PyroTexCoordGroup {
    std::vector<PyroTexCoord> coords;
    std::vector<PyroIndexTriple> triples;  // one per face: the coordinates of its corners
};

struct PyroGeometry {
    uint32_t id = 0;
    std::vector<PyroPoint> points;
    std::vector<PyroIndexTriple> faces;  // the points of each face's corners
    std::vector<PyroTexCoordGroup> groups;
};

struct PyroInstance {
    uint32_t id = 0;
    const PyroGeometry* geometry = nullptr;  // null when the id names no geometry
    std::unique_ptr<PyroVertexBuffer> mesh;  // three vertices a face, made once
};

struct PyroShape {
    struct Frame {
        std::vector<uint8_t> image;  // an image file, decoded by the host
        std::unique_ptr<PyroTexture> texture;
    };

    uint32_t id = 0;
    std::vector<Frame> frames;
};

struct PyroEmitterDefinition;

// One particle layer of an emitter. Curves "over life" run from 0 to 1 over
// a particle's life; the others over the emitter's time in seconds.
struct PyroLayerDefinition {
    const PyroShape* shape = nullptr;  // null: the layer draws untextured quads
    bool additive = false;             // blended onto what lies below
    float startTime = 0.0f;            // when the layer begins to emit
    float emitLength = 0.0f;           // how long it emits; 0: as long as the emitter runs
    bool looping = false;              // emits again and again while the emitter runs
    PyroCurve rate;                    // particles per second
    PyroCurve rateVariation;
    PyroCurve life;  // seconds
    PyroCurve lifeVariation;
    PyroCurve speed;  // units per second
    PyroCurve speedVariation;
    PyroCurve direction;      // degrees, 0 to the right, 90 down
    PyroCurve spread;         // degrees around the direction
    PyroCurveTable size;      // over life, units
    PyroCurve sizeVariation;  // a factor's deviation from 1, drawn at birth
    PyroCurveTable spin;      // over life, degrees per second
    PyroCurveTable red;       // over life, 0 to 1
    PyroCurveTable green;
    PyroCurveTable blue;
    PyroCurveTable alpha;
    PyroCurveTable accelerationX;  // over life, units per second squared
    PyroCurveTable accelerationY;
    std::vector<std::unique_ptr<PyroEmitterDefinition>> subEmitters;
    std::vector<const PyroInstance*> instances;  // the meshes the layer names
};

struct PyroEmitterDefinition {
    std::string name;
    std::vector<PyroLayerDefinition> layers;
};

// Deepest nesting of sub-emitters below a top-level emitter.
inline constexpr int kPyroMaxEmitterNesting = 16;
// Most layers of one emitter, and of one file with those of its sub-emitters:
// far above what effects use (one to a few layers an emitter).
inline constexpr uint32_t kPyroMaxEmitterLayers = 64;
inline constexpr uint32_t kPyroMaxFileLayers = 1024;
// Most living particles of one emitter over all its layers, and of all the
// emitters made from one file; emission waits while either is reached.
inline constexpr size_t kPyroMaxEmitterParticles = 8192;
inline constexpr size_t kPyroMaxFileParticles = 32768;
// Most texture-coordinate groups of one geometry.
inline constexpr uint32_t kPyroMaxTexCoordGroups = 128;

}  // namespace host::particles
