#pragma once

#include "engine/core/io/XmlNode.h"
#include "tools/particlegen/EffectRecipe.h"

namespace kol::impl {

// Reads a particle effect recipe (tools/particlegen/README.md). A recipe that
// breaks its rules throws kol::Exception naming the element.
EffectRecipe ReadEffectRecipe(const XmlNode& root);

}  // namespace kol::impl
