#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/modes/HighscoresSource.h"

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

// The lines of the panel of HighscoresPanel stand this far apart.
inline constexpr float kHighscoresLineHeight = 30.0f;

// The panel "Highscores" of a screen of 800 x 600, at (500, 100), 250 x 200.
// Its panel "Entries", 30 pixels lower (the room of a scope check box), holds
// the disabled templates of the four line styles, lines 30 pixels apart: the
// background ScoreBack<style> (240 x 28, a colour of its own per style: red
// for Current, green for Before, blue for Normal, grey for Empty) and the
// texts Rank<style> (40 wide), Player<style> (120 wide from x 40) and
// Score<style> (80 wide from x 160) in the Box font (10 pixels a character);
// and the disabled effects "PlayerUp" and "PlayerTop". The panel's own keys
// come first, then "Entries" unless it is left out, then the further objects;
// templates named in left out are missing.
std::string HighscoresPanel(const std::string& keys = "<ChangeTime>1</ChangeTime>",
                            const std::vector<std::string>& leftOut = {}, const std::string& further = "");

// The settings of an 800 x 600 window, the Box font, the line pictures, the
// effects "fx/scores.ptc" and the project text "EmptyHighscoresEntry"
// ("nobody").
void WriteHighscoresPanelData(const kol::testing::LoaderDataFolder& data);

// A project text in English, as an element of "xml/text_project.xml".
std::string EnglishProjectText(const std::string& id, const std::string& english);

}  // namespace Ombrion::testing
