#pragma once

#include <string>
#include <vector>

#include "tools/kolpack/DataPackageBuilder.h"

namespace kol::impl {

inline constexpr const char* kKolpackUsage =
    "Usage: kolpack [options] <folder> <package file>\n"
    "  --format-version N    0, 1 or 2 (default 2)\n"
    "  --resource-version N  the resource version of a version 2 package (default 0)\n"
    "  --parameter N         the scrambling parameter (default: CRC-32 of the package file's name)\n"
    "  --store               store every record as it is\n"
    "  --compress            compress every record\n"
    "Without --store or --compress, images, sounds, videos and particle files are stored\n"
    "and every other record is compressed. Numbers are decimal, or hexadecimal after \"0x\".\n";

// What kolpack is asked to do.
struct KolpackCommandLine {
    DataPackageBuildOptions options;
    std::string folder;
    std::string packagePath;
};

// Reads the arguments that follow the program's name. A wrong command line
// gives false and the reason.
bool ParseKolpackCommandLine(const std::vector<std::string>& arguments, KolpackCommandLine& out,
                             std::string& error);

}  // namespace kol::impl
