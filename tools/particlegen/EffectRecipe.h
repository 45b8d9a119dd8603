#pragma once

// A particle effect as a recipe describes it, ready to be written as an
// effect file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kol::impl {

struct CurveRecipe {
    std::vector<std::pair<float, float>> keys;  // (time, value)
    bool looping = false;
};

// The curves of a ".pyro" layer in file order: eleven pairs (docs/pyro-format.md).
inline constexpr int kLayerCurveCount = 22;

struct EmitterRecipe;

struct LayerRecipe {
    std::optional<uint32_t> shapeId;
    std::string name;
    bool additive = false;
    float startTime = 0.0f;
    float emitLength = 0.0f;
    uint32_t flagBits = 0;  // bit 1: looping
    std::array<CurveRecipe, kLayerCurveCount> curves;
    std::vector<EmitterRecipe> subEmitters;
    std::vector<uint32_t> instanceIds;
};

struct EmitterRecipe {
    std::string name;
    std::vector<LayerRecipe> layers;
};

struct ShapeRecipe {
    uint32_t id = 0;
    std::string name;
    std::vector<std::string> frames;  // image files
};

struct MeshRecipe {
    struct Group {
        std::vector<std::pair<float, float>> coords;
        std::vector<std::array<uint32_t, 3>> triples;
    };

    uint32_t id = 0;
    std::string name;
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<uint32_t, 3>> faces;
    std::vector<Group> groups;
};

struct InstanceRecipe {
    uint32_t id = 0;
    uint32_t meshId = 0;
};

struct EffectRecipe {
    std::vector<MeshRecipe> meshes;
    std::vector<InstanceRecipe> instances;
    std::vector<ShapeRecipe> shapes;
    std::vector<EmitterRecipe> emitters;
};

}  // namespace kol::impl
