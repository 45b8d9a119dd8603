/*
 * Command-line front end that builds every level from a recipe folder into an output folder and
 * logs one line per level to standard output. It exits with 2 for a wrong argument count, 1 after
 * printing any thrown failure, and 0 on success.
 */
#include <exception>
#include <iostream>
#include <string>

#include "engine/core/base/Exception.h"
#include "tools/kollevels/LevelBuilder.h"

namespace {

constexpr const char* kUsage =
    "Usage: kollevels <recipe folder> <output folder>\n"
    "Writes the level file of every recipe of the folder into the output folder:\n"
    "<number>_<words>.xml becomes Level_<number>.xml, and minigame.xml the file after the last level.\n";

}  // namespace

int main(int argc, char** argv) {
    // Exactly two arguments are required: the recipe folder and the output folder.
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        kol::impl::BuildLevels(argv[1], argv[2], std::cout);
    } catch (const kol::Exception& failure) {
        std::cerr << "kollevels: " << failure.GetMessage() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "kollevels: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
