#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kol::impl {

// Reads the bytes of a ".pyro" effects file as the engine's particle library
// reads it, over a device that draws nothing, and adds the names of its
// top-level emitters, the ones an emitter object can name. Answers why the
// file cannot be read (the library's message); empty when it reads.
std::string ReadPyroEmitters(const std::vector<uint8_t>& bytes, std::vector<std::string>& names);

}  // namespace kol::impl
