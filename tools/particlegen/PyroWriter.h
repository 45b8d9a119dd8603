#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/particlegen/EffectRecipe.h"

namespace kol::impl {

// The ".pyro" file of the recipe (docs/pyro-format.md); every value the
// recipe does not give is written as 0.
std::string WritePyroFile(const EffectRecipe& recipe);

// Broken forms of a well-formed ".pyro" file, each named after its fault:
// cut inside the trailer, one byte too many, an older and a newer version,
// a wrong id, an emitter count far beyond the bytes.
std::vector<std::pair<std::string, std::string>> MakeBrokenPyroVariants(const std::string& file);

}  // namespace kol::impl
