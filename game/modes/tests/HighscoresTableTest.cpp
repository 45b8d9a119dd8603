// The live highscores table: the search for the place of the score being
// played, the lines it shows and the change events its drawer animates.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/EventSubscription.h"
#include "game/modes/HighscoresTable.h"
#include "game/modes/ProfilesHighscoresSource.h"
#include "game/modes/testing/HighscoresProfiles.h"

namespace Ombrion {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::HighscoresProfiles;

// A fixed list "P1", "P2" ... highest first, answered at once as the local
// source answers; or, when not answering, every request unavailable; or,
// when deferred, each request when the test delivers it.
class ListSource : public HighscoresSource {
public:
    // Answers the requests made so far and those they make, in order.
    void DeliverAll() {
        // Each answer is popped before it runs, so a request the answer makes is queued behind it
        // and answered in this same loop. The loop ends only when an answer makes no further
        // request.
        while (!pending_.empty()) {
            // Copied out before the pop, because popping destroys the stored function.
            const std::function<void()> answer = pending_.front();
            pending_.pop_front();
            answer();
        }
    }

    // When true, RequestCount and RequestRange queue their answers in pending_ until DeliverAll.
    // It must be set before the table is made for the table's first requests to wait.
    bool deferred = false;

    // Sorted highest first so that rank r reads scores_[r - 1]. Equal scores stay as separate
    // entries.
    explicit ListSource(std::vector<int64_t> scores, bool answering = true, bool scopes = false)
        : scores_(std::move(scores)), answering_(answering), scopes_(scopes) {
        std::sort(scores_.begin(), scores_.end(), std::greater<>());
    }

    std::string GetPlayerName() const override { return "Me"; }
    // Counts the request and fires a reset whatever scope and period are asked for. GetScope and
    // GetPeriod below stay fixed.
    void Request(int32_t, int32_t) override {
        ++requests;
        Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this);
    }
    // One flag drives both scopes and social, so a source with scopes is always social here.
    bool SupportsScopes() const override { return scopes_; }
    bool IsSocial() const override { return scopes_; }
    int32_t GetScope() const override { return 0; }
    int32_t GetPeriod() const override { return 2; }
    void RequestCount() override {
        ++requests;
        // Queued answers read scores_ and answering_ only when delivered.
        if (deferred) {
            pending_.push_back([this] { AnswerCount(); });
            return;
        }
        AnswerCount();
    }
    void RequestRange(int32_t first, int32_t last) override {
        ++requests;
        if (deferred) {
            pending_.push_back([this, first, last] { AnswerRange(first, last); });
            return;
        }
        AnswerRange(first, last);
    }

    // The number of requests of any kind, and the width of every answered range.
    int requests = 0;
    std::vector<int32_t> ranges;

private:
    void AnswerCount() {
        if (!answering_) {
            Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
            return;
        }
        // A list of 12 answers a count of 12; an empty list answers 0 rather than unavailable.
        Fire(&HighscoresSourceEventSink::OnHighscoresCount, *this, static_cast<int32_t>(scores_.size()));
    }
    void AnswerRange(int32_t first, int32_t last) {
        const int32_t count = static_cast<int32_t>(scores_.size());
        // Ranks are clamped into 1..count, with count raised to 1 for an empty list. For 12
        // scores, a request for 0..20 answers 1..12 and records a width of 12. A request for 15..3
        // becomes 12..3 and is unavailable.
        first = std::clamp(first, 1, std::max(count, 1));
        last = std::clamp(last, 1, std::max(count, 1));
        if (!answering_ || count == 0 || last < first) {
            Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
            return;
        }
        ranges.push_back(last - first + 1);
        std::vector<HighscoresEntry> entries;
        for (int32_t rank = first; rank <= last; ++rank) {
            // Each entry carries rank, name "P" and the rank, the score at that rank, and zero for
            // its last two fields. So no entry is flagged as the player's line.
            entries.push_back({rank, "P" + std::to_string(rank), scores_[rank - 1], 0, 0});
        }
        Fire(&HighscoresSourceEventSink::OnHighscoresEntries, *this, entries);
    }

    std::deque<std::function<void()>> pending_;
    std::vector<int64_t> scores_;
    bool answering_;
    bool scopes_;
};

// Every change event of a table as text.
class ChangeRecorder : public HighscoresTableEventSink {
public:
    // Unlike the bed's recorder, score events also carry the new score.
    void OnTableChanged(HighscoresTable&) override { events.push_back("changed"); }
    void OnCurrentScoreChanged(HighscoresTable&, int32_t line, int64_t score) override {
        events.push_back("score " + std::to_string(line) + " " + std::to_string(score));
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

// 1200, 1100 ... down to 100 by steps of 100 for 12 entries (1300 for 13).
std::vector<int64_t> Hundreds(int count) {
    std::vector<int64_t> scores;
    for (int i = count; i >= 1; --i) {
        scores.push_back(100 * i);
    }
    return scores;
}

// The lines as "rank:score", the player's line marked "*".
std::vector<std::string> Lines(const HighscoresTable& table) {
    // Empty lines read "0:0", since their entry has rank 0 and score 0.
    std::vector<std::string> lines;
    for (int32_t i = 0; i < table.GetLineCount(); ++i) {
        const HighscoresEntry entry = table.GetEntry(i);
        const bool current = (entry.flags & HighscoresEntry::kCurrentLine) != 0;
        lines.push_back(std::to_string(entry.rank) + ":" + std::to_string(entry.score) +
                        (current ? "*" : ""));
    }
    return lines;
}

// Returns the first flagged line, or a default entry when no line is flagged.
HighscoresEntry CurrentLine(const HighscoresTable& table) {
    for (int32_t i = 0; i < table.GetLineCount(); ++i) {
        if ((table.GetEntry(i).flags & HighscoresEntry::kCurrentLine) != 0) {
            return table.GetEntry(i);
        }
    }
    return {};
}

TEST(HighscoresTableTest, TheLiveScoreTakesItsPlaceInTheWholeList) {
    // The expected rank is one more than the number of entries at or above the score. For 650
    // among 1200..100, six entries (1200 to 700) are not lower, so the rank is 7. For 100 among
    // twelve, all twelve count, so the rank is 13.
    const struct {
        int entries;
        int64_t score;
        int32_t rank;
    } cases[] = {
        {12, 650, 7},                 // the neighbours fetched above the place stay
        {12, 50, 13},                 // below every entry: after the last one
        {13, 50, 14}, {12, 100, 13},  // an older equal score stays above
        {12, 700, 7}, {12, 1250, 1}, {12, 1150, 2}, {0, 40, 1},
    };
    for (const auto& c : cases) {
        // Each case runs for the four-line table of a source with scopes and the five-line one
        // without.
        for (const int32_t lineCount : {4, 5}) {
            SCOPED_TRACE(std::to_string(c.entries) + " entries, score " + std::to_string(c.score) + ", " +
                         std::to_string(lineCount) + " lines");
            // The score is given at construction here.
            const auto started = kol::MakeRef<HighscoresTable>(kol::MakeRef<ListSource>(Hundreds(c.entries)),
                                                               lineCount, c.score);
            EXPECT_EQ(CurrentLine(*started).rank, c.rank);
            EXPECT_TRUE(started->IsRankFound());

            // Here the table starts at 0 and the score is set afterwards; both paths must reach
            // the same rank.
            const auto grown =
                kol::MakeRef<HighscoresTable>(kol::MakeRef<ListSource>(Hundreds(c.entries)), lineCount, 0);
            grown->SetCurrentScore(c.score);
            EXPECT_EQ(CurrentLine(*grown).rank, c.rank);
        }
    }
}

TEST(HighscoresTableTest, TheLocalProfilesListGivesTheSamePlaces) {
    HighscoresProfiles profiles;
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot(HighscoresProfiles::JoinScores(Hundreds(12))));
    const struct {
        int64_t score;
        std::vector<std::string> lines;
    } cases[] = {
        {650, {"1:1200", "2:1100", "3:1000", "6:700", "7:650*"}},
        {50, {"1:1200", "2:1100", "3:1000", "12:100", "13:50*"}},
        {950, {"1:1200", "2:1100", "3:1000", "4:950*", "5:900"}},
        {1100, {"1:1200", "2:1100", "3:1100*", "4:1000", "5:900"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const auto table = kol::MakeRef<HighscoresTable>(
            kol::MakeRef<ProfilesHighscoresSource>(profiles.GetState()), 5, c.score);
        EXPECT_THAT(Lines(*table), ElementsAreArray(c.lines));
        // Every place is played by the profiles' own player.
        EXPECT_EQ(CurrentLine(*table).name, "Anna");
    }
}

TEST(HighscoresTableTest, TheSearchOverAThousandEntriesFollowsAGrowingScore) {
    std::vector<int64_t> scores;
    for (int i = 0; i < 1000; ++i) {
        // Scores spread over 1..500, with many ties. The growing score ends above 500, where the
        // rank is 1.
        scores.push_back((i * 7919) % 500 + 1);
    }
    const auto source = kol::MakeRef<ListSource>(scores);
    const auto table = kol::MakeRef<HighscoresTable>(source, 5, 0);
    for (int64_t score = 0; score <= 520; score += 13) {
        SCOPED_TRACE(score);
        // Cleared at each step, so the width check sees only this step's requests.
        source->ranges.clear();
        table->SetCurrentScore(score);
        // Ties count above, so the expected rank is this count plus one. At score 0 all 1000 count
        // and the rank is 1001.
        const auto above =
            std::count_if(scores.begin(), scores.end(), [score](int64_t s) { return s >= score; });
        EXPECT_TRUE(table->IsRankFound());
        EXPECT_EQ(CurrentLine(*table).rank, above + 1);
        for (const int32_t width : source->ranges) {
            // Search steps ask for 11 ranks; neighbour fetches for the 51 above the neighbours.
            EXPECT_TRUE(width <= 11 || width == 51) << width;
        }
    }
}

TEST(HighscoresTableTest, ChangesOfTheLinesAreToldOneByOne) {
    const struct {
        int64_t start;
        std::vector<int64_t> scores;
        std::vector<std::string> lines;
        std::vector<std::string> events;
    } cases[] = {
        // Passing the entry directly above while staying on the last line.
        {0, {150}, {"1:1200", "2:1100", "3:1000", "11:200", "12:150*"}, {"score 4 150", "passed 4"}},
        // Climbing past lines of the top list.
        {1050, {1150}, {"1:1200", "2:1150*", "3:1100", "4:1000", "5:900"}, {"score 2 1150", "moved 2 1"}},
        {1050, {1250}, {"1:1250*", "2:1200", "3:1100", "4:1000", "5:900"}, {"score 2 1250", "moved 2 0"}},
        // A growing score that passes nobody changes only the score.
        {650, {680}, {"1:1200", "2:1100", "3:1000", "6:700", "7:680*"}, {"score 4 680"}},
        // From the last line into the top list.
        {650, {1050}, {"1:1200", "2:1100", "3:1050*", "4:1000", "5:900"}, {"score 4 1050", "changed"}},
        // A new run starts the search again; its line stays last under a new entry.
        {650, {0}, {"1:1200", "2:1100", "3:1000", "12:100", "13:0*"}, {"score 4 0", "passed 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.scores.back()));
        const auto table = kol::MakeRef<HighscoresTable>(kol::MakeRef<ListSource>(Hundreds(12)), 5, c.start);
        ChangeRecorder recorder;
        // Subscribed after construction, so only the events of the later SetCurrentScore calls are
        // recorded.
        const kol::EventSubscription subscription(*table, &recorder);
        for (const int64_t score : c.scores) {
            table->SetCurrentScore(score);
        }
        EXPECT_THAT(Lines(*table), ElementsAreArray(c.lines));
        EXPECT_THAT(recorder.events, ElementsAreArray(c.events));
    }
}

TEST(HighscoresTableTest, AnEntryLoadedAboveThePlayersLinePushesItDown) {
    const auto source = kol::MakeRef<ListSource>(Hundreds(12));
    // Set before the table is made, so the table starts with every answer still queued.
    source->deferred = true;
    const auto table = kol::MakeRef<HighscoresTable>(source, 5, 850);
    ChangeRecorder recorder;
    const kol::EventSubscription subscription(*table, &recorder);
    source->DeliverAll();
    EXPECT_THAT(Lines(*table), ElementsAre("1:1200", "2:1100", "3:1000", "4:900", "5:850*"));
    // The first ranks show the player's line below them, of unknown rank, on
    // the line that the fourth entry takes once the search delivers it.
    EXPECT_THAT(recorder.events, ElementsAre("changed", "inserted 3"));
}

TEST(HighscoresTableTest, AnEmptyListShowsThePlayerFirstAndNeverRetries) {
    const auto source = kol::MakeRef<ListSource>(std::vector<int64_t>{});
    const auto table = kol::MakeRef<HighscoresTable>(source, 4, 0);
    // The player takes rank 1 over an empty list. The other three lines are empty entries.
    EXPECT_THAT(Lines(*table), ElementsAre("1:0*", "0:0", "0:0", "0:0"));
    EXPECT_EQ(table->GetTotal(), 0);
    const int requests = source->requests;
    // A total of 0 is complete, so even a long wait asks nothing more.
    table->UpdateRetry(100.0f);
    EXPECT_EQ(source->requests, requests);
    // Indices outside 0..lineCount-1 give a default entry.
    EXPECT_EQ(table->GetEntry(4), HighscoresEntry{});
    EXPECT_EQ(table->GetEntry(-1), HighscoresEntry{});
}

TEST(HighscoresTableTest, OnlyAnIncompleteTableAsksAgainEveryThirtySeconds) {
    const struct {
        const char* name;
        // Each case keeps its own source, so request counts are compared per case.
        kol::RefCounterPtr<ListSource> source;
        bool retries;
    } cases[] = {
        {"unanswered", kol::MakeRef<ListSource>(Hundreds(12), false), true},
        {"complete", kol::MakeRef<ListSource>(Hundreds(12)), false},
        {"empty", kol::MakeRef<ListSource>(std::vector<int64_t>{}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = kol::MakeRef<HighscoresTable>(c.source, 5, 300);
        const int requests = c.source->requests;
        // 299 frames of 0.1 add up to about 29.9 seconds, short of thirty. The 0.2 frame then
        // crosses it.
        for (int frame = 0; frame < 299; ++frame) {
            table->UpdateRetry(0.1f);
        }
        EXPECT_EQ(c.source->requests, requests);
        table->UpdateRetry(0.2f);
        EXPECT_EQ(c.source->requests > requests, c.retries);
    }
}

TEST(HighscoresTableTest, AnUnansweringSourceLeavesEmptyLinesAndAnUnknownRank) {
    const auto table = kol::MakeRef<HighscoresTable>(kol::MakeRef<ListSource>(Hundreds(12), false), 4, 300);
    // With no answer, the player's line shows its score on the first line with rank 0.
    EXPECT_THAT(Lines(*table), ElementsAre("0:300*", "0:0", "0:0", "0:0"));
    // The top lines were never filled, so the table counts as incomplete.
    EXPECT_FALSE(table->IsTopComplete());
}

TEST(HighscoresTableTest, ASourceWithScopesIsOnlyComparedWithTheLinesShown) {
    const auto table =
        kol::MakeRef<HighscoresTable>(kol::MakeRef<ListSource>(Hundreds(12), true, true), 5, 0);
    // Starting at 0 and rising to 1050, the score is placed among the five lines shown: below 1100
    // and above 1000, at rank 3.
    table->SetCurrentScore(1050);
    EXPECT_THAT(Lines(*table), ElementsAre("1:1200", "2:1100", "3:1050*", "4:1000", "5:900"));
}

}  // namespace
}  // namespace Ombrion
