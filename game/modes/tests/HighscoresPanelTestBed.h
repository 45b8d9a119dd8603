#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TPanel.h"
#include "engine/ui/testing/TestArt.h"
#include "game/modes/HighscoresDrawer.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/HighscoresTable.h"
#include "game/ui/testing/PanelBed.h"
#include "host/particles/PtcFile.h"
#include "host/particles/testing/PtcSamples.h"

namespace Ombrion::testing {

// A fixed list "P1", "P2" ... highest first, answering every request at
// once; without scopes the table searches it as a local list.
class FixedListSource : public HighscoresSource {
public:
    explicit FixedListSource(std::vector<int64_t> scores, bool scopes = false)
        : scores_(std::move(scores)), scopes_(scopes) {
        std::sort(scores_.begin(), scores_.end(), std::greater<>());
    }

    std::string GetPlayerName() const override { return "Me"; }
    void Request(int32_t, int32_t) override { Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this); }
    bool SupportsScopes() const override { return scopes_; }
    bool IsSocial() const override { return scopes_; }
    int32_t GetScope() const override { return kDefaultScope; }
    int32_t GetPeriod() const override { return kDefaultPeriod; }
    void RequestCount() override {
        Fire(&HighscoresSourceEventSink::OnHighscoresCount, *this, static_cast<int32_t>(scores_.size()));
    }
    void RequestRange(int32_t first, int32_t last) override {
        const auto count = static_cast<int32_t>(scores_.size());
        first = std::max(first, 1);
        last = std::min(last, count);
        if (last < first) {
            Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
            return;
        }
        std::vector<HighscoresEntry> entries;
        for (int32_t rank = first; rank <= last; ++rank) {
            entries.push_back({rank, "P" + std::to_string(rank), scores_[rank - 1], 0, 0});
        }
        Fire(&HighscoresSourceEventSink::OnHighscoresEntries, *this, entries);
    }

private:
    std::vector<int64_t> scores_;
    bool scopes_;
};

// Every change event of a table as text.
class TableEvents : public HighscoresTableEventSink {
public:
    void OnTableChanged(HighscoresTable&) override { events.push_back("changed"); }
    void OnCurrentScoreChanged(HighscoresTable&, int32_t line, int64_t) override {
        events.push_back("score " + std::to_string(line));
    }
    void OnCurrentLineMoved(HighscoresTable&, int32_t from, int32_t to) override {
        events.push_back("moved " + std::to_string(from) + " " + std::to_string(to));
    }
    void OnLineInserted(HighscoresTable&, int32_t line) override {
        events.push_back("inserted " + std::to_string(line));
    }
    void OnCurrentLinePassed(HighscoresTable&, int32_t line) override {
        events.push_back("passed " + std::to_string(line));
    }

    std::vector<std::string> events;
};

// A screen "test/Screens/Scores" of 800 x 600 with the panel "Highscores" at
// (500, 100), 250 x 200. Its panel "Entries", 30 pixels lower (the room of a
// scope check box), holds the templates of the four line styles, lines 30
// pixels apart: the background ScoreBack<style> (240 x 28, a colour of its
// own per style) and the texts Rank<style> (40 wide), Player<style> (120 wide
// from x 40) and Score<style> (80 wide from x 160) in the Box font (10 pixels
// a character); and the effects "PlayerUp" and "PlayerTop". The templates are
// disabled. The project text "EmptyHighscoresEntry" is "nobody".
class HighscoresPanelTestBed : public ::testing::Test {
protected:
    static constexpr float kLineHeight = 30.0f;
    static constexpr const char* kStyles[] = {"Current", "Before", "Normal", "Empty"};

    ~HighscoresPanelTestBed() override { Release(); }

    // The panels go before the screen that owns them.
    void Release() {
        recorderSubscription = {};
        drawer.Reset();
        entries.Reset();
        highscores.Reset();
        screen.Reset();
    }

    // The Highscores panel with its keys, the templates but those named in
    // left out, and further objects of the panel.
    static std::string HighscoresPanel(const std::string& keys = "<ChangeTime>1</ChangeTime>",
                                       const std::vector<std::string>& leftOut = {},
                                       const std::string& further = "") {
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
            const std::vector<std::pair<std::string, std::string>> columns = {
                {"Rank", "left+0,top+9"}, {"Player", "left+40,top+9"}, {"Score", "left+160,top+9"}};
            for (const auto& [column, position] : columns) {
                const std::string name = column + style;
                const std::string width = column == "Player" ? "120" : (column == "Rank" ? "40" : "80");
                if (keep(name)) {
                    texts += "<" + name + "><Source>Box</Source><Text>?</Text><WordWrap>false</WordWrap><Width>" +
                             width + "</Width><Enabled>false</Enabled><Position>" + position + "</Position></" +
                             name + ">";
                }
            }
        }
        std::string emitters;
        for (const std::string name : {"PlayerUp", "PlayerTop"}) {
            emitters += "<" + name +
                        "><Source>fx/scores.ptc</Source><EmitterName>Sparks</EmitterName><Enabled>false</Enabled></" +
                        name + ">";
        }
        const std::string entries =
            "<TPanel><Entries><Width>250</Width><Height>170</Height><Position>left+0,top+0</Position>"
            "<Translation>0,30</Translation><TPackedImage>" +
            images + "</TPackedImage><TText>" + texts + "</TText><TParticleEmitter>" + emitters +
            "</TParticleEmitter></Entries></TPanel>";
        return "<TPanel><Highscores><Width>250</Width><Height>200</Height><Position>left+500,top+100</Position>" +
               keys + (keep("Entries") ? entries : "") + further + "</Highscores></TPanel>";
    }

    void MakeScreen(const std::string& panel = HighscoresPanel()) {
        Release();
        bed.WriteScreens("<Scores>" + panel + "</Scores>");
        screen = bed.MakeScreen("Scores");
        highscores = Find<kol::TPanel>("Highscores");
        // Absent from the layouts that test its absence.
        screen->GetObjects().FindObjectRecursive("Entries", entries);
    }

    // The screen and a drawer of five lines over the list, playing the score.
    void MakeDrawer(const std::vector<int64_t>& scores, int64_t score,
                    const std::string& panel = HighscoresPanel(), bool scopes = false) {
        MakeScreen(panel);
        source = kol::MakeRef<FixedListSource>(scores, scopes);
        drawer = kol::MakeRef<HighscoresDrawer>(highscores, source, scopes ? 4 : 5, score);
        recorder = std::make_unique<TableEvents>();
        recorderSubscription = kol::EventSubscription(*drawer->GetTable(), recorder.get());
    }

    // Frames of the time given until every line has stopped; fails after a minute.
    void Settle(float frame = 0.05f) const {
        for (int i = 0; i < 1200; ++i) {
            drawer->Update(frame);
            if (std::none_of(drawer->GetLines().begin(), drawer->GetLines().end(),
                             [](const auto& line) { return line->IsAnimating(); })) {
                return;
            }
        }
        ADD_FAILURE() << "The lines never stopped.";
    }

    template <typename T>
    kol::RefCounterPtr<T> Find(const std::string& name) const {
        kol::RefCounterPtr<T> object;
        if (!screen->GetObjects().FindObjectRecursive(name, object)) {
            throw std::runtime_error("missing " + name);
        }
        return object;
    }

    // The drawn line at the index as "rank|player|score|style", from the texts of the lines standing there.
    std::string Shown(int32_t index) const {
        std::string shown;
        for (const auto& line : drawer->GetLines()) {
            if (line->GetBasePosition() == index && !line->IsRemoving()) {
                shown += line->GetRankText()->GetTextGraphic().GetText() + "|" + line->GetPlayerText()->GetTextGraphic().GetText() +
                         "|" + line->GetScoreText()->GetTextGraphic().GetText() + "|" + line->GetStyle();
            }
        }
        return shown;
    }

    // The table's line at the index as Shown draws it.
    std::string Expected(int32_t index) const {
        const HighscoresEntry entry = drawer->GetTable()->GetEntry(index);
        const bool current = (entry.flags & HighscoresEntry::kCurrentLine) != 0;
        const std::string rank = entry.rank == 0 ? "-" : std::to_string(entry.rank);
        const std::string score = entry.rank != 0 || entry.score != 0 || current ? kol::FormatPoints(entry.score) : "";
        const std::string style = entry.name.empty() ? "Empty" : (current ? "Current" : "Normal");
        return rank + "|" + (entry.name.empty() ? "nobody" : entry.name) + "|" + score + "|" + style;
    }

    PanelBed bed{WriteData, kol::testing::TestRenderer::Recording};
    kol::RefCounterPtr<kol::TScreen> screen;
    kol::RefCounterPtr<kol::TPanel> highscores;
    kol::RefCounterPtr<kol::TPanel> entries;
    kol::RefCounterPtr<FixedListSource> source;
    kol::RefCounterPtr<HighscoresDrawer> drawer;
    std::unique_ptr<TableEvents> recorder;
    kol::EventSubscription recorderSubscription;

    static void WriteData(const kol::testing::LoaderDataFolder& data) {
        using kol::testing::MakeFilledPicture;
        using kol::testing::WriteDataPicture;
        data.WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen>"
            "<Resolutions><FixedModes>800x600</FixedModes></Resolutions></Window>"
            "<GameWorld><Width>800</Width><Height>600</Height></GameWorld></GameContext>");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 10);
        WriteDataPicture(data, "gfx/line_Current", MakeFilledPicture(240, 28, {200, 60, 40, 255}));
        WriteDataPicture(data, "gfx/line_Before", MakeFilledPicture(240, 28, {60, 160, 60, 255}));
        WriteDataPicture(data, "gfx/line_Normal", MakeFilledPicture(240, 28, {60, 80, 160, 255}));
        WriteDataPicture(data, "gfx/line_Empty", MakeFilledPicture(240, 28, {90, 90, 90, 255}));
        const host::particles::PtcEmitter sparks =
            kol::testing::SampleEmitter(kol::testing::SampleType(40.0f, 0.2f, {255, 255, 0, 255}), 0.5f);
        host::particles::PtcFolder effects;
        effects.entries.push_back(kol::testing::EmitterEntry("Sparks", sparks));
        data.WriteGameData("fx/scores.ptc", host::particles::WritePtcFile(effects));
        data.WriteGameData("xml/text_project.xml", "<Texts>" + Text("EmptyHighscoresEntry", "nobody") + "</Texts>");
        data.WriteGameData("xml/project.xml", "<project/>");
        kol::ResourceLoader::GetInstance()->ClearCache();
    }

    static std::string Text(const std::string& id, const std::string& english) {
        return "<" + id + "><EN>" + english + "</EN></" + id + ">";
    }
};

}  // namespace Ombrion::testing
