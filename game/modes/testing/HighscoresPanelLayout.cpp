/*
 * Builds the layout text of a test highscores panel and writes the pictures, effects and texts
 * that layout points at into a loader data folder. HighscoresPanel assembles the "Highscores"
 * panel from string pieces: for each line style a background image and three column texts, then
 * two particle emitters, all inside an "Entries" sub-panel, skipping any name found in the
 * left-out list. WriteHighscoresPanelData writes the files the layout names, gfx/line_<style> and
 * fx/scores.ptc with its emitter "Sparks", plus the project text, then clears the loader's cache.
 * EnglishProjectText forms one entry of that text file.
 */
#include "game/modes/testing/HighscoresPanelLayout.h"

#include <utility>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/ui/testing/TestArt.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion::testing {

namespace {

// Each style name is appended to ScoreBack, Rank, Player and Score to name the templates, and to
// gfx/line_ to name the picture that WriteHighscoresPanelData writes for it.
constexpr const char* kStyles[] = {"Current", "Before", "Normal", "Empty"};

}  // namespace

std::string HighscoresPanel(const std::string& keys, const std::vector<std::string>& leftOut,
                            const std::string& further) {
    // True when the name is not in leftOut; the search is linear, so a name listed twice has the
    // same effect as once.
    const auto keep = [&](const std::string& name) {
        return std::find(leftOut.begin(), leftOut.end(), name) == leftOut.end();
    };
    std::string images;
    std::string texts;
    for (const std::string style : kStyles) {
        if (keep("ScoreBack" + style)) {
            images += "<ScoreBack" + style + "><Source>gfx/line_" + style +
                      "</Source><Enabled>false</Enabled><Position>left+0,top+0</Position>"
                      "<Translation>0,30</Translation></ScoreBack" +
                      style + ">";
        }
        // Column x offsets inside a line. With the widths below (Rank 40, Player 120, Score 80),
        // the columns span 0-40, 40-160 and 160-240, which matches the 240 pixel width of the line
        // background.
        const std::vector<std::pair<std::string, std::string>> columns = {
            {"Rank", "left+0,top+9"}, {"Player", "left+40,top+9"}, {"Score", "left+160,top+9"}};
        for (const auto& [column, position] : columns) {
            const std::string name = column + style;
            // The width is chosen by column name: Player gets 120, Rank gets 40, and anything else
            // (only Score here) gets 80.
            const std::string width = column == "Player" ? "120" : (column == "Rank" ? "40" : "80");
            if (keep(name)) {
                texts += "<" + name + "><Source>Box</Source><Text>?</Text><WordWrap>false</WordWrap><Width>" +
                         width + "</Width><Enabled>false</Enabled><Position>" + position + "</Position></" +
                         name + ">";
            }
        }
    }
    std::string emitters;
    // The two effects do not go through keep, so leftOut never removes them on their own; they
    // disappear only when "Entries" is left out.
    for (const std::string name : {"PlayerUp", "PlayerTop"}) {
        emitters +=
            "<" + name +
            "><Source>fx/scores.ptc</Source><EmitterName>Sparks</EmitterName><Enabled>false</Enabled></" +
            name + ">";
    }
    // The sub-panel is 170 high and moved 30 down, so 30 + 170 fills the 200 of the Highscores
    // panel.
    const std::string entries =
        "<TPanel><Entries><Width>250</Width><Height>170</Height><Position>left+0,top+0</Position>"
        "<Translation>0,30</Translation><TPackedImage>" +
        images + "</TPackedImage><TText>" + texts + "</TText><TParticleEmitter>" + emitters +
        "</TParticleEmitter></Entries></TPanel>";
    // The keys text goes in unchanged ahead of Entries. Leaving out "Entries" drops the whole
    // sub-panel, emitters included, but the further objects still follow.
    return "<TPanel><Highscores><Width>250</Width><Height>200</Height><Position>left+500,top+100</Position>" +
           keys + (keep("Entries") ? entries : "") + further + "</Highscores></TPanel>";
}

void WriteHighscoresPanelData(const kol::testing::LoaderDataFolder& data) {
    using kol::testing::MakeFilledPicture;
    using kol::testing::WriteDataPicture;
    kol::testing::WriteSmallWindowWithBoxFont(data);
    WriteDataPicture(data, "gfx/line_Current", MakeFilledPicture(240, 28, {200, 60, 40, 255}));
    WriteDataPicture(data, "gfx/line_Before", MakeFilledPicture(240, 28, {60, 160, 60, 255}));
    WriteDataPicture(data, "gfx/line_Normal", MakeFilledPicture(240, 28, {60, 80, 160, 255}));
    WriteDataPicture(data, "gfx/line_Empty", MakeFilledPicture(240, 28, {90, 90, 90, 255}));
    const host::particles::PtcEmitter sparks =
        kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
    host::particles::PtcFolder effects;
    effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
    data.WriteGameData("fx/scores.ptc", host::particles::WritePtcFile(effects));
    data.WriteGameData("xml/text_project.xml",
                       "<Texts>" + EnglishProjectText("EmptyHighscoresEntry", "nobody") + "</Texts>");
    data.WriteGameData("xml/project.xml", "<project/>");
    // Cleared after all files are written, so that a later load under these paths reads the new
    // files instead of anything cached by an earlier test.
    kol::ResourceLoader::GetInstance()->ClearCache();
}

std::string EnglishProjectText(const std::string& id, const std::string& english) {
    return "<" + id + "><EN>" + english + "</EN></" + id + ">";
}

}  // namespace Ombrion::testing
