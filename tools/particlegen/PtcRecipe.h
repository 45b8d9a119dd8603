#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/io/XmlNode.h"
#include "host/particles/PtcFile.h"

namespace kol::impl {

// Reads a ".ptc" recipe (tools/particlegen/README.md) into the file's content;
// a recipe that breaks its rules or the format's limits throws kol::Exception
// naming the element.
host::particles::PtcFolder ReadPtcRecipe(const XmlNode& root);

// Broken forms of a well-formed ".ptc" file, each named after its fault: cut
// before its end, one byte too many, a newer version, an entry count far beyond
// the bytes, a frame longer than the file.
std::vector<std::pair<std::string, std::string>> MakeBrokenPtcVariants(const std::string& file);

}  // namespace kol::impl
