// Writes the first corpus files of the saved-progress fuzzer: the saved
// progress documents of the tests.
//
//   ombrion_state_seeds <corpus root>
#include <cstdio>

#include "engine/core/io/fuzz/FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    seeds.CopyFiles("ombrion_state_fuzz_GameStateDocument", "game/state/tests/data", ".xml");
    return 0;
}
