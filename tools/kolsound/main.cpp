/*
 * Command-line entry point that checks for exactly two folder arguments and runs BuildSounds,
 * logging to standard output.
 */
#include <exception>
#include <iostream>
#include <string>

#include "engine/core/base/Exception.h"
#include "tools/kolsound/SoundBuilder.h"

namespace {

constexpr const char* kUsage =
    "Usage: kolsound <recipe folder> <output folder>\n"
    "Renders every recipe <name>.xml of the folder into <output>/sfx/common/<name>.ogg\n"
    "and names them as sound events in <output>/xml/sfx.xml.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << kUsage;
        // Exit codes: 2 for a wrong command, 1 for any failure while building, 0 on success.
        return 2;
    }
    try {
        kol::impl::BuildSounds(argv[1], argv[2], std::cout);
    } catch (const kol::Exception& failure) {
        std::cerr << "kolsound: " << failure.GetMessage() << "\n";
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "kolsound: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
