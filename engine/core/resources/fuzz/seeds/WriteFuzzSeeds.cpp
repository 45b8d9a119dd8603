// Writes the first corpus files of the text table and settings fuzzers: the
// game's own documents.
//
//   kol_core_resources_seeds <corpus root>
#include <cstdio>

#include "engine/core/io/fuzz/FuzzSeeds.h"

// Exactly one argument, the corpus root, is required; any other count prints the usage line to
// stderr and returns 2 before anything is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    // Both game data folders feed both fuzzers, so each fuzzer's corpus gets the .xml documents of
    // both folders.
    for (const char* folder : {"data/GameData/xml", "data/packages/xml"}) {
        seeds.CopyFiles("kol_core_resources_fuzz_TextTable", folder, ".xml");
        seeds.CopyFiles("kol_core_resources_fuzz_Settings", folder, ".xml");
    }
    // The text table seed has an ALL text, a plain EN text with its _PC variant, and a DE text two
    // levels down.
    seeds.Write("kol_core_resources_fuzz_TextTable", "variants.xml",
                "<T><Title><ALL>Hello</ALL><EN>Hi</EN><EN_PC>Hi there</EN_PC></Title><Date><Ago><DE>vor</DE>"
                "</Ago></Date></T>");
    // The settings seed gives _PC keys as an attribute and as an element, a _Windows key, and a
    // plain value.
    seeds.Write("kol_core_resources_fuzz_Settings", "variants.xml",
                "<project><Screens><Menu Width_PC='3'><Color>FF8040</Color><Scale_PC>1.5</Scale_PC>"
                "<Visible_Windows>true</Visible_Windows></Menu></Screens></project>");
    return 0;
}
