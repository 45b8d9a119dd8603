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
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TPanel.h"
#include "game/modes/HighscoresDrawer.h"
#include "game/modes/HighscoresSource.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/testing/HighscoresPanelLayout.h"
#include "game/ui/testing/PanelBed.h"

namespace Ombrion::testing {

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

// A screen "test/Screens/Scores" holding the panel of HighscoresPanel, and
// a drawer of the panel over a fixed list.
class HighscoresPanelTestBed : public ::testing::Test {
protected:
    static constexpr float kLineHeight = kHighscoresLineHeight;

    ~HighscoresPanelTestBed() override { Release(); }

    // The panels go before the screen that owns them.
    void Release() {
        recorderSubscription = {};
        drawer.Reset();
        entries.Reset();
        highscores.Reset();
        screen.Reset();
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
                shown += line->GetRankText()->GetTextGraphic().GetText() + "|" +
                         line->GetPlayerText()->GetTextGraphic().GetText() + "|" +
                         line->GetScoreText()->GetTextGraphic().GetText() + "|" + line->GetStyle();
            }
        }
        return shown;
    }

    // The table's line at the index as Shown draws it.
    std::string Expected(int32_t index) const {
        const HighscoresEntry entry = drawer->GetTable()->GetEntry(index);
        const bool current = (entry.flags & HighscoresEntry::kCurrentLine) != 0;
        const std::string rank = entry.rank == 0 ? "-" : std::to_string(entry.rank);
        const std::string score =
            entry.rank != 0 || entry.score != 0 || current ? kol::FormatPoints(entry.score) : "";
        const std::string style = entry.name.empty() ? "Empty" : (current ? "Current" : "Normal");
        return rank + "|" + (entry.name.empty() ? "nobody" : entry.name) + "|" + score + "|" + style;
    }

    PanelBed bed{WriteHighscoresPanelData, kol::testing::TestRenderer::Recording};
    kol::RefCounterPtr<kol::TScreen> screen;
    kol::RefCounterPtr<kol::TPanel> highscores;
    kol::RefCounterPtr<kol::TPanel> entries;
    kol::RefCounterPtr<FixedListSource> source;
    kol::RefCounterPtr<HighscoresDrawer> drawer;
    std::unique_ptr<TableEvents> recorder;
    kol::EventSubscription recorderSubscription;
};

}  // namespace Ombrion::testing
