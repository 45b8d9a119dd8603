// Writes the first corpus files of the highscore slot fuzzer: save slots of
// other players, sound and damaged.
//
//   ombrion_modes_seeds <corpus root>
#include <cstdio>
#include <string>

#include "engine/core/io/fuzz/FuzzSeeds.h"

namespace {

std::string Slot(const std::string& bestScores) {
    return "<GameState><Tournament><BestScores>" + bestScores + "</BestScores></Tournament></GameState>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    const std::string program = "ombrion_modes_fuzz_ProfilesHighscoresSlot";
    seeds.Write(program, "scores.xml", Slot("1200,1700000000;900,1700000100;900,1700000200;100,1700000300"));
    seeds.Write(program, "malformed.xml", Slot("700,5;x;9;;5,1,9;0,3;-4,2;99999999999999999999,1"));
    seeds.Write(program, "no_tournament.xml", "<GameState><Adventure Level=\"3\"/></GameState>");
    seeds.Write(program, "compressed_header.dat", std::string("kolpd\x01\x10\x00\x00\x00", 10) + "x");
    seeds.CopyFiles(program, "game/state/tests/data", ".xml");
    return 0;
}
