// Writes the first corpus files of the ".pyro" and ".ptc" readers' fuzzers:
// the effect files of the generator's recipes and their broken variants.
//
//   tools_particlegen_seeds <corpus root>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/fuzz/FuzzSeeds.h"
#include "tools/particlegen/PtcRecipe.h"
#include "tools/particlegen/PyroWriter.h"
#include "tools/particlegen/RecipeReader.h"

namespace {

// Fuzzer names passed to SeedWriter::Write, one for the ".pyro" reader and one for the ".ptc"
// reader, so each recipe's seeds go under the matching fuzzer.
constexpr const char* kProgram = "host_particles_fuzz_PyroFile";
constexpr const char* kPtcProgram = "host_particles_fuzz_ReadPtc";

// The ".ptc" recipes, false after a recipe fault.
bool WritePtcSeeds(const kol::fuzz::SeedWriter& seeds) {
    // Each ".xml" recipe yields one valid seed named after its stem plus one seed per broken
    // variant, e.g. recipe "a.xml" gives "a.ptc" and "a_<variant>.ptc".
    for (const std::filesystem::path& recipe :
         kol::fuzz::SeedWriter::ListFiles("tools/particlegen/tests/data/ptc", ".xml")) {
        try {
            const std::string file = host::particles::WritePtcFile(
                kol::impl::ReadPtcRecipe(*kol::XmlFactory::LoadFromFile(recipe.string())));
            const std::string stem = recipe.stem().string();
            seeds.Write(kPtcProgram, stem + ".ptc", file);
            for (const auto& [name, bytes] : kol::impl::MakeBrokenPtcVariants(file)) {
                seeds.Write(kPtcProgram, stem + "_" + name + ".ptc", bytes);
            }
        } catch (const kol::Exception& failure) {
            std::fprintf(stderr, "%s: %s\n", recipe.string().c_str(), failure.GetMessage().c_str());
            // Stops at the first faulty recipe; seeds written before it stay on disk.
            return false;
        }
    }
    return true;
}

}  // namespace

// Exit status is 2 for a wrong argument count, 1 when any recipe fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    for (const std::filesystem::path& recipe :
         kol::fuzz::SeedWriter::ListFiles("tools/particlegen/tests/data", ".xml")) {
        try {
            const std::string file = kol::impl::WritePyroFile(
                kol::impl::ReadEffectRecipe(*kol::XmlFactory::LoadFromFile(recipe.string())));
            const std::string stem = recipe.stem().string();
            seeds.Write(kProgram, stem + ".pyro", file);
            for (const auto& [name, bytes] : kol::impl::MakeBrokenPyroVariants(file)) {
                seeds.Write(kProgram, stem + "_" + name + ".pyro", bytes);
            }
        } catch (const kol::Exception& failure) {
            std::fprintf(stderr, "%s: %s\n", recipe.string().c_str(), failure.GetMessage().c_str());
            // Returning here skips the ".ptc" seeds, so a faulty ".pyro" recipe leaves that corpus
            // unwritten in this run.
            return 1;
        }
    }
    // The ".ptc" seeds are written only after every ".pyro" recipe succeeded.
    return WritePtcSeeds(seeds) ? 0 : 1;
}
