/*
 * Command-line generator that loads an XML recipe and turns it into a ".pyro" or ".ptc" effect
 * file, chosen by the output's extension. It writes that file, and with a third argument it also
 * writes each broken variant of the file into the given folder. Failures from the recipe reader or
 * the file system print one "particlegen:" line and exit with 1, while a wrong argument count
 * exits with 2.
 */
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/io/XmlFactory.h"
#include "tools/particlegen/PtcRecipe.h"
#include "tools/particlegen/PyroWriter.h"
#include "tools/particlegen/RecipeReader.h"

namespace {

constexpr const char* kUsage =
    "usage: particlegen <recipe.xml> <effect.pyro|effect.ptc> [<folder for broken variants>]\n";

// Replaces any existing file. The stream check after the write also catches a file that could not
// be opened, since the write then fails too.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        kol::ThrowException("Cannot write \"" + path.string() + "\".");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::LoadFromFile(argv[1]);
        const std::filesystem::path output(argv[2]);
        // The output's extension chooses the kind of effect file.
        const bool ptc = output.extension() == ".ptc";
        // Any extension other than ".ptc", including none, takes the ".pyro" path.
        const std::string file = ptc ? host::particles::WritePtcFile(kol::impl::ReadPtcRecipe(*root))
                                     : kol::impl::WritePyroFile(kol::impl::ReadEffectRecipe(*root));
        // The effect file is written before the variants, so a later failure still leaves it in
        // place.
        WriteFile(output, file);
        if (argc == 4) {
            const std::filesystem::path folder(argv[3]);
            // Creating the folder can throw std::filesystem::filesystem_error, which the
            // std::exception handler below reports.
            std::filesystem::create_directories(folder);
            const auto variants =
                ptc ? kol::impl::MakeBrokenPtcVariants(file) : kol::impl::MakeBrokenPyroVariants(file);
            for (const auto& [name, bytes] : variants) {
                // Variant names join the output's stem and the variant name, e.g. "effects.ptc"
                // with variant "huge_count" becomes "<folder>/effects_huge_count.ptc".
                WriteFile(folder / (output.stem().string() + "_" + name + output.extension().string()),
                          bytes);
            }
        }
    } catch (const kol::Exception& failure) {
        std::cerr << "particlegen: " << failure.GetMessage() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "particlegen: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
