#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/testing/DataFolder.h"

namespace kol::testing {

// The effects file "fx/effects.pyro" of the data folder, written by the
// particle effect generator: three emitters "A", "B" and "C", each a layer
// that emits for a second.
inline void WriteParticleEffects(const DataFolder& data) {
    std::string emitters;
    for (const char* name : {"A", "B", "C"}) {
        emitters += std::string("<Emitter name=\"") + name +
                    "\"><Layer length=\"1\"><Rate value=\"40\"/><Life value=\"0.5\"/>"
                    "<Speed value=\"30\"/><Size value=\"4\"/><Alpha value=\"1\"/></Layer></Emitter>";
    }
    const TemporaryFolder folder;
    const std::string recipe = folder.File("effects.xml");
    const std::string effect = folder.File("effects.pyro");
    std::ofstream(recipe) << "<ParticleEffects>" << emitters << "</ParticleEffects>";
    if (RunProgram({PARTICLEGEN_PROGRAM, recipe, effect}) != 0) {
        throw std::runtime_error("particlegen failed");
    }
    std::ifstream file(effect, std::ios::binary);
    data.WriteGameData("fx/effects.pyro",
                       std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

}  // namespace kol::testing
