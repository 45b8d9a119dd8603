// Writes valid packed-image rectangle lists and atlas descriptions into the
// fuzzers' corpus folders.
//
//   kol_graphics_seeds <corpus root>
#include <cstdio>

#include "engine/core/io/fuzz/FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    const char* program = "kol_graphics_fuzz_PackedImageRects";
    seeds.Write(program, "one.txt", "10 20 1 (0 1 (0 0 5 9 6 12))");
    seeds.Write(program, "later_page.txt", "4 4 1 (2 1 (0 0 0 4 0 4 0))");
    seeds.Write(program, "groups.txt",
                "64 32 3 (0 2 (0 0 0 32 0 32 1)(32 0 0 32 0 32)) (1 0) (0 1 (5 6 1 2 3 4 0))");
    const char* atlas = "kol_graphics_fuzz_SpriteAtlas";
    seeds.Write(atlas, "trimmed.xml",
                "<TextureAtlas><sprite n='b' x='10' y='0' w='5' h='6'/>"
                "<sprite n='a' x='1' y='2' w='3' h='4' oX='1' oY='2' oW='8' oH='9'/></TextureAtlas>");
    return 0;
}
