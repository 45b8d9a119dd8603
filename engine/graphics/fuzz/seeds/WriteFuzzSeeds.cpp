// Writes valid packed-image rectangle lists, atlas descriptions, texts to lay
// out and legacy bitmap font descriptions into the fuzzers' corpus folders.
//
//   kol_graphics_seeds <corpus root>
#include <cstdio>
#include <string_view>

#include "engine/core/io/fuzz/FuzzSeeds.h"

int main(int argc, char** argv) {
    using namespace std::string_view_literals;
    // Exactly one argument is expected; anything else prints the usage and exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    const char* program = "kol_graphics_fuzz_PackedImageRects";
    // Each rectangle list starts with width, height and group count, followed by groups of a page
    // number, a rectangle count and then the rectangles.
    seeds.Write(program, "one.txt", "10 20 1 (0 1 (0 0 5 9 6 12))");
    seeds.Write(program, "later_page.txt", "4 4 1 (2 1 (0 0 0 4 0 4 0))");
    // Page 0 appears in two groups here, with an empty group for page 1 between them.
    seeds.Write(program, "groups.txt",
                "64 32 3 (0 2 (0 0 0 32 0 32 1)(32 0 0 32 0 32)) (1 0) (0 1 (5 6 1 2 3 4 0))");
    // The second group names page 4095 while the header declares only two groups.
    seeds.Write(program, "far_pages.txt", "8 8 2 (0 1 (0 0 0 8 0 8)) (4095 1 (0 0 0 8 0 8))");
    const char* atlas = "kol_graphics_fuzz_SpriteAtlas";
    seeds.Write(atlas, "trimmed.xml",
                "<TextureAtlas><sprite n='b' x='10' y='0' w='5' h='6'/>"
                "<sprite n='a' x='1' y='2' w='3' h='4' oX='1' oY='2' oW='8' oH='9'/></TextureAtlas>");
    // Flags, box width / 4, the character range's first index and count, then the text.
    const char* layout = "kol_graphics_fuzz_TextLayout";
    // The sv literals keep the embedded zero bytes as part of the content; as a plain C string the
    // leading \x00 would end it. The second byte, 0x19, gives a box 25 * 4 = 100 wide.
    seeds.Write(layout, "tags.txt",
                "\x00\x19\x01\x02"
                "abc {color:FF0000}red{/color} end"sv);
    seeds.Write(layout, "even_lines.txt",
                "\x4c\x19\x05\x03"
                "a a a a a a a a a a aa\nbb\n"sv);
    // The first byte has its top bit set, which the harness passes as the layout's last argument,
    // and 0x7f becomes a range count of 127.
    seeds.Write(layout, "raw_single_line.txt",
                "\x90\x10\x00\x7f"
                " {COLOR:11223344}x  y "sv);
    seeds.Write(layout, "unclosed_tag.txt",
                "\x23\x08\x09\x01"
                "ab {color:FF00 cd{/color \xd0\x96"sv);
    const char* font = "kol_graphics_fuzz_LegacyFontDescription";
    // Both font seeds define the CharList, WidthList, RectList and OffsetList blocks.
    seeds.Write(font, "two.txt",
                "Define CharList ('a' 'b')\nDefine WidthList (3,4)\nDefine RectList ((0,0,3,8),(3,0,4,8))\n"
                "Define OffsetList ((0,0),(0,0))\n");
    // This seed puts the blocks in a different order, with text before them, uneven whitespace,
    // signed offsets and an extra Kerning block.
    seeds.Write(font, "any_order.txt",
                "made by hand Define CharList\n( ' ' ')' ''' '\xD0\x96' '\xE2\x82\xAC' )\n"
                "Define Kerning ((1,2))\nDefine OffsetList ( ( 1 , -2 ) ,(0,0),(0,0),(0,0),( -3,+4) )\n"
                "Define RectList ((0,0,1,2),(1,0,1,2),(2,0,1,2),(3,0,1,2),(4,0,1,2))\n"
                "Define WidthList\t(\n5,\n6 ,7,8,9)");
    return 0;
}
