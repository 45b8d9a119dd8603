// Writes the first corpus files of the T-object list fuzzer (screens of the
// test types with groups, defaults, filters, copies, objects loaded on demand
// and nested containers, a screen of images, texts, panels and a scroll
// panel, and a tiled picture asking for tiles of 4 pixels) and of the screen
// animation fuzzer (a screen's entry and a library entry).
//
//   kol_ui_seeds <corpus root>
#include <cstdio>

#include "engine/core/io/fuzz/FuzzSeeds.h"

// Exactly one argument, the corpus root, is accepted; any other count prints the usage line and
// returns 2 before any seed is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    // Every Write call below names the fuzz program whose corpus gets the file and the file's
    // name, so one root holds the seeds of both fuzzers.
    const kol::fuzz::SeedWriter seeds(argv[1]);
    // Shared by the next six Write calls, the seeds of the T-object list fuzzer.
    const char* program = "kol_ui_fuzz_TObjectList";
    // A test object nested in a test object, ids A and B that carry a placement and a disabled
    // flag, an image with an empty Picture, and a TObjects group holding a layer with a test
    // control.
    seeds.Write(
        program, "groups.xml",
        "<project><TTestObject><TTestObject><Width>4</Width></TTestObject><A><Position>right-20,center"
        "</Position></A><B><Enabled>false</Enabled></B></TTestObject><TImage><Picture/></TImage>"
        "<TObjects><Layer><TTestControl><Play/></TTestControl></Layer></TObjects></project>");
    // Each of A to D carries a single filter key of a different kind (operating systems, form
    // factor, Optional, LoadOnDemand), so one run meets each of them.
    seeds.Write(
        program, "filters.xml",
        "<project><TTestObject><A><OperatingSystem>Windows,MacOS</OperatingSystem></A><B><FormFactor>M1"
        "</FormFactor></B><C><Optional>true</Optional></C><D><LoadOnDemand>true</LoadOnDemand></D>"
        "</TTestObject></project>");
    // One copy_contents points at a template in the same document, and the container's Box copies
    // the whole "project" root, which holds that container itself.
    seeds.Write(program, "copies.xml",
                "<project><Templates><Pair><Left/><Right/></Pair></Templates>"
                "<TTestObject copy_contents='project/Templates/Pair'/>"
                "<TTestContainer><Box copy_contents='project'/></TTestContainer></project>");
    // Outer holds a nested container two levels deep, while A and B each copy the other's element,
    // so following the copies leads back to where it started.
    seeds.Write(program, "containers.xml",
                "<project><TTestContainer><Outer><Width>100</Width><Height>50</Height><TTestContainer><Inner>"
                "<TTestControl><Deep/></TTestControl></Inner></TTestContainer></Outer></TTestContainer>"
                "<A><TTestContainer><X copy_contents='project/B'/></TTestContainer></A>"
                "<B><TTestContainer><Y copy_contents='project/A'/></TTestContainer></B></project>");
    // One element of each visual type, with frame, scale, centre, sprite, tile size, line break,
    // background colour, negative scroll speed and auto-arrange keys, and panels nested inside a
    // panel and a scroll panel.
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
    // Minimum and maximum tile size are both 4, the smallest tiles of any seed here.
    seeds.Write(program, "tiny_tiles.xml",
                "<project><TTiledImage><Slide><Source>gfx/slide</Source><MaxTileSize>4</MaxTileSize>"
                "<MinTileSize>4</MinTileSize></Slide></TTiledImage></project>");
    // Used by the last two seeds, which are animation descriptions rather than screens.
    const char* animations = "kol_ui_fuzz_ScreenAnimations";
    // An entry with two animations: the second starts when the first is over, clones its timeline
    // and targets the object "Missing"; the first has rotation, position and effect keyframes.
    seeds.Write(
        animations, "screen.xml",
        "<Animations><Entry><ScreenName>project/Screens/Fuzz</ScreenName><SpeedMultiplier>2</SpeedMultiplier>"
        "<Animation><Name>Glow_PC</Name><Object>Star</Object><StartCondition>OnScreenShow</StartCondition>"
        "<StartDelay>0.2</StartDelay><EarlyBinding>true</EarlyBinding><TimelineAnimation><FrameCount>4"
        "</FrameCount><Loop>true</Loop><WaitAfterPlayMin>0.1</WaitAfterPlayMin><WaitAfterPlayMax>0.3"
        "</WaitAfterPlayMax><ObjectAnimation><ObjectId>TimelineSprite</ObjectId><KeyFrame>"
        "<Type>rotation</Type><Frame>0</Frame><RotationAngle>0</RotationAngle></KeyFrame>"
        "<KeyFrame><Type>position</Type><Frame>2"
        "</Frame><Position>10,5</Position></KeyFrame></ObjectAnimation><ObjectAnimation><ObjectId>"
        "TimelineEffect</ObjectId><KeyFrame><Type>effect</Type><Frame>1</Frame><Effects><Effect><EffectType>"
        "particle</EffectType><EffectString>Inner</EffectString></Effect></Effects></KeyFrame>"
        "</ObjectAnimation></TimelineAnimation></Animation><Animation><Name>After</Name><Object>Missing"
        "</Object><StartCondition>OnAnimationOver</StartCondition><StartConditionParam>Glow"
        "</StartConditionParam><TimelineClone>Glow</TimelineClone><PlayOnce>true</PlayOnce></Animation>"
        "</Entry></Animations>");
    // A FrameCount of 0.000001 and a speed keyframe with a FrameTime of 0, both at or near zero,
    // plus sprite frame and pivot keyframes.
    seeds.Write(
        animations, "library.xml",
        "<Animations><Board><ScreenName>Board</ScreenName><Animation><Name>Pop</Name><TimelineAnimation>"
        "<FrameCount>0.000001</FrameCount><Loop>1</Loop><ObjectAnimation><ObjectId>TimelineSpeed</ObjectId>"
        "<KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0</FrameTime></KeyFrame></ObjectAnimation>"
        "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId><KeyFrame><Type>spriteframe</Type><Frame>0"
        "</Frame><FrameIndex>3</FrameIndex></KeyFrame><KeyFrame><Type>pivot</Type><Frame>0</Frame>"
        "<PivotOffset>1,1</PivotOffset></KeyFrame></ObjectAnimation></TimelineAnimation></Animation>"
        "</Board></Animations>");
    return 0;
}
