/*
 * Sets up a shared fixture for the popup tests. WriteData fills the PanelBed's data folder with a
 * box font, flat-colour pictures, a particle file, sounds and a header text. Layouts are plain XML
 * strings: kLostLayout is fixed, while SolvedLayout is assembled from the settings and properties
 * a test passes. Each test calls WriteProject to put its layouts and game points into the project
 * document. It must do so before creating the popups that read them, as the lost-popup fixture
 * does in its constructor.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/ui/testing/TestArt.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"
#include "host/sound/testing/SoundFiles.h"

namespace Ombrion::testing {

// The level-solved and level-lost popups on a context without a display, over
// layouts of known sizes: the lost popup 300 x 200 with its check box and
// both texts; the solved popup 400 wide, its stars 40 x 40 side by side, the
// time bar 200 x 20, bursts of yellow sparks for the bonus stars and the time.
// The sound events "time_unload" and "star_fly" play a long tone. The project
// document's "Game" element holds the given points.
class LevelPopupTestBed : public ::testing::Test {
protected:
    // Both texts sit at one spot, left+40, beside the box at left+10, all 30 above the bottom
    // edge.
    static constexpr const char* kLostLayout =
        "<AdventureLevelLost><Width>300</Width><Height>200</Height><Position>center,center</Position>"
        "<Center>0.5,0.5</Center>"
        "<TCheckBox><MoreTime><Source>gfx/check</Source><Position>left+10,bottom-30</Position></MoreTime>"
        "</TCheckBox>"
        "<TText><MoreTime><Source>Box</Source><Position>left+40,bottom-30</Position></MoreTime>"
        "<MoreTimeMinigame><Source>Box</Source><Position>left+40,bottom-30</Position></MoreTimeMinigame>"
        "</TText></AdventureLevelLost>";

    // The solved popup with the settings and properties given.
    static std::string SolvedLayout(const std::string& settings, const std::string& properties) {
        std::string stars;
        std::string bursts;
        for (const char* n : {"1", "2", "3"}) {
            // n[0] - '1' is 0, 1 or 2, which places the stars at left+40, left+100 and left+160.
            // Being 40 wide, they leave 20-pixel gaps.
            stars += std::string("<Star") + n + "><Source>gfx/star</Source><Position>left+" +
                     std::to_string(40 + 60 * (n[0] - '1')) + ",top+60</Position></Star" + n + ">";
            // Each star gets a burst that starts disabled and uses the "Sparks" emitter from
            // fx/popup.ptc, which WriteData writes.
            bursts +=
                std::string("<Bonusstar") + n +
                "><Enabled>false</Enabled><Source>fx/popup.ptc</Source><EmitterName>Sparks</EmitterName>"
                "</Bonusstar" +
                n + ">";
        }
        // The settings go in before Properties, and the properties follow HeaderTextId inside it.
        // That id names the "Level {n} solved" text written to xml/text_project.xml.
        return "<AdventureLevelSolved><Width>400</Width><Height>300</Height><Position>center,center</"
               "Position>"
               "<Center>0.5,0.5</Center>" +
               settings + "<Properties><HeaderTextId>project/Popups/SolvedHeader</HeaderTextId>" +
               properties +
               "<ResourceIconSample><Source>gfx/resource</Source><Position>left+20,top+120</Position>"
               "<IconOffset>50</IconOffset></ResourceIconSample></Properties>"
               "<TImage>" +
               stars +
               "<TimeProgress><Source>gfx/bar</Source><Position>left+100,top+200</Position></TimeProgress>"
               "<ExtraTimeProgress><Source>gfx/bar_extra</Source><Position>left+100,top+200</Position>"
               "</ExtraTimeProgress>"
               "<BackgroundElements><Source>gfx/deco</Source></BackgroundElements>"
               "<BackgroundElementsZen><Source>gfx/deco</Source><ZenTranslationY>-30</ZenTranslationY>"
               "</BackgroundElementsZen></TImage>"
               "<TParticleEmitter>" +
               bursts +
               "<Bonustime><Enabled>false</Enabled><Source>fx/popup.ptc</Source><EmitterName>Sparks</"
               "EmitterName>"
               "</Bonustime></TParticleEmitter>"
               "<TText><BonusMoney><Source>Box</Source><Position>left+20,top+20</Position></BonusMoney>"
               "<Styler_HeaderText><Source>Box</Source><Position>left+20,top+5</Position></Styler_HeaderText>"
               "</TText></AdventureLevelSolved>";
    }

    // The popups, and the points of "project/Game".
    void WriteProject(const std::string& solvedLayout, const std::string& game = "",
                      const std::string& lostLayout = kLostLayout) const {
        // This overwrites the empty project.xml that WriteData left, putting the lost layout first
        // and then the solved one.
        bed.GetEnvironment().GetData().WriteGameData(
            "xml/project.xml",
            "<project><Popups>" + lostLayout + solvedLayout + "</Popups><Game>" + game + "</Game></project>");
        // Clearing the cache makes later loads read the new document instead of one already
        // loaded.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    // The bed receives WriteData to fill its data folder and a recording test renderer.
    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};

private:
    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        data.WriteFrameworkSettings("");
        // The "Box" font is what every TText in both layouts uses as its source. It gives each
        // printable ASCII character a 10 × 10 cell.
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        // Both check-box pictures are the same 20 × 20 blue square.
        for (const char* look : {"gfx/check_true_s", "gfx/check_false_s"}) {
            WriteDataPicture(data, look, MakeFilledPicture(20, 20, {60, 60, 200, 255}));
        }
        WriteDataPicture(data, "gfx/star", MakeFilledPicture(40, 40, {250, 220, 40, 255}));
        WriteDataPicture(data, "gfx/bar", MakeFilledPicture(200, 20, {40, 200, 60, 255}));
        WriteDataPicture(data, "gfx/bar_extra", MakeFilledPicture(200, 20, {200, 200, 60, 255}));
        WriteDataPicture(data, "gfx/deco", MakeFilledPicture(30, 30, {90, 90, 90, 255}));
        // This writes gfx/resource1 to gfx/resource6, each 30 high. Their widths run from 11 to 16
        // and their red channel from 40 to 240, so each one differs from the others.
        for (int n = 1; n <= 6; ++n) {
            WriteDataPicture(data, "gfx/resource" + std::to_string(n),
                             MakeFilledPicture(10 + n, 30, {static_cast<uint8_t>(40 * n), 80, 80, 255}));
        }
        // This is the single yellow "Sparks" emitter that every burst in SolvedLayout names.
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/popup.ptc", host::particles::WritePtcFile(effects));
        // Both sound events point to the same tone.wav file.
        data.WriteGameData("xml/sfx.xml",
                           "<sfx><time_unload><File>tone.wav</File></time_unload>"
                           "<star_fly><File>tone.wav</File></star_fly></sfx>");
        // The tone lasts five seconds.
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 5.0});
        data.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        data.WriteGameData(
            "xml/text_project.xml",
            "<Texts><Popups><SolvedHeader><EN>Level {n} solved</EN></SolvedHeader></Popups></Texts>");
        // An empty project document stands until a test calls WriteProject.
        data.WriteGameData("xml/project.xml", "<project/>");
        // The cache is cleared so nothing loaded while the folder was being written outlives these
        // files.
        kol::ResourceLoader::GetInstance()->ClearCache();
    }
};

}  // namespace Ombrion::testing
