// kolvideo: writes the small Ogg Theora and Vorbis videos that the engine's
// video tests play.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/kolvideo/TestVideoRecipe.h"
#include "tools/kolvideo/TestVideoWriter.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        kolvideo::WriteTestVideo(kolvideo::ParseTestVideoRecipe(arguments));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "kolvideo: %s\n%s", error.what(), kolvideo::GetTestVideoUsage());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kolvideo: %s\n", error.what());
        return 1;
    }
    return 0;
}
