// Writes the first corpus files of the T-object list fuzzer: screens of the
// test types with groups, defaults, filters, copies, objects loaded on demand
// and nested containers, and a screen of images, texts, panels and a scroll
// panel.
//
//   kol_ui_seeds <corpus root>
#include <cstdio>

#include "engine/core/io/fuzz/FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    const kol::fuzz::SeedWriter seeds(argv[1]);
    const char* program = "kol_ui_fuzz_TObjectList";
    seeds.Write(
        program, "groups.xml",
        "<project><TTestObject><TTestObject><Width>4</Width></TTestObject><A><Position>right-20,center"
        "</Position></A><B><Enabled>false</Enabled></B></TTestObject><TImage><Picture/></TImage>"
        "<TObjects><Layer><TTestControl><Play/></TTestControl></Layer></TObjects></project>");
    seeds.Write(
        program, "filters.xml",
        "<project><TTestObject><A><OperatingSystem>Windows,MacOS</OperatingSystem></A><B><FormFactor>M1"
        "</FormFactor></B><C><Optional>true</Optional></C><D><LoadOnDemand>true</LoadOnDemand></D>"
        "</TTestObject></project>");
    seeds.Write(program, "copies.xml",
                "<project><Templates><Pair><Left/><Right/></Pair></Templates>"
                "<TTestObject copy_contents='project/Templates/Pair'/>"
                "<TTestContainer><Box copy_contents='project'/></TTestContainer></project>");
    seeds.Write(program, "containers.xml",
                "<project><TTestContainer><Outer><Width>100</Width><Height>50</Height><TTestContainer><Inner>"
                "<TTestControl><Deep/></TTestControl></Inner></TTestContainer></Outer></TTestContainer>"
                "<A><TTestContainer><X copy_contents='project/B'/></TTestContainer></A>"
                "<B><TTestContainer><Y copy_contents='project/A'/></TTestContainer></B></project>");
    seeds.Write(
        program, "images_texts_panels.xml",
        "<project><TImage><A><Source>gfx/a</Source><Frames>4</Frames><StartFrame>3</StartFrame>"
        "<Scale>2,0.5</Scale><CenterXY>8,8</CenterXY></A><B><Source>gfx/b</Source><Sprite>s</Sprite></B>"
        "</TImage><TTiledImage><C><Source>gfx/c</Source><MaxTileSize>64</MaxTileSize></C></TTiledImage>"
        "<TPackedImage><D><Source>gfx/d</Source></D></TPackedImage>"
        "<TText><E><Source>Font</Source><Text>a b{br}c</Text><Width>40</Width></E></TText>"
        "<TPanel><F><Width>100</Width><Height>50</Height><ClickArea>true</ClickArea>"
        "<BackgroundColor>FF000080</BackgroundColor><TImage><G><Source>gfx/a</Source></G></TImage></F>"
        "</TPanel><TScrollPanel><H><Width>100</Width><Height>50</Height><ScrollSpeed>-30</ScrollSpeed>"
        "<AutoArrange>true</AutoArrange><TPanel><I><TImage><J><Source>gfx/a</Source></J></TImage></I>"
        "</TPanel></H></TScrollPanel></project>");
    return 0;
}
