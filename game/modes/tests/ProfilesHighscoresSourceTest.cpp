// The highscore sources: the local list over the player profiles, read from
// other players' save slots as untrusted input, and the social source of this
// platform, which has no service behind it.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/FileContent.h"
#include "game/modes/GKHighscoresSource.h"
#include "game/modes/ProfilesHighscoresSource.h"
#include "game/modes/testing/HighscoresProfiles.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::HighscoresProfiles;

// Every answer of a source as text.
class AnswerRecorder : public HighscoresSourceEventSink {
public:
    // Each callback appends one line, so a test can match the order and number of answers as a
    // list.
    void OnHighscoresReset(HighscoresSource&) override { answers.push_back("reset"); }
    void OnHighscoresCount(HighscoresSource&, int32_t count) override {
        answers.push_back("count " + std::to_string(count));
    }
    // Entries are written as rank:score pairs, for example "entries 3:1000 4:900".
    void OnHighscoresEntries(HighscoresSource&, const std::vector<HighscoresEntry>& entries) override {
        std::string text = "entries";
        for (const HighscoresEntry& entry : entries) {
            text += " " + std::to_string(entry.rank) + ":" + std::to_string(entry.score);
        }
        answers.push_back(text);
    }
    void OnHighscoresUnavailable(HighscoresSource&) override { answers.push_back("unavailable"); }

    // The recorder never clears this list itself; a test clears it between requests.
    std::vector<std::string> answers;
};

// "rank name score time flags" per entry.
std::vector<std::string> Describe(const std::vector<HighscoresEntry>& entries) {
    std::vector<std::string> lines;
    for (const HighscoresEntry& entry : entries) {
        lines.push_back(std::to_string(entry.rank) + " " + entry.name + " " + std::to_string(entry.score) +
                        " " + std::to_string(entry.time) + " " + std::to_string(entry.flags));
    }
    return lines;
}

// Only the scores, in list order, for tests where ranks, names and flags do not matter.
std::vector<int64_t> Scores(const std::vector<HighscoresEntry>& entries) {
    std::vector<int64_t> scores;
    for (const HighscoresEntry& entry : entries) {
        scores.push_back(entry.score);
    }
    return scores;
}

class ProfilesHighscoresSourceTest : public ::testing::Test {
protected:
    // Each source is built over the fixture's game state, from which it reads the players' scores.
    kol::RefCounterPtr<ProfilesHighscoresSource> MakeSource() {
        return kol::MakeRef<ProfilesHighscoresSource>(profiles.GetState());
    }

    HighscoresProfiles profiles;
};

// The active player's run holds 500, 0 and 300; the zero is not listed, nor is the other player's
// -4, and every other score merges into one list ranked by score.
TEST_F(ProfilesHighscoresSourceTest, EveryPlayersScoresAreRankedHighestFirst) {
    profiles.SetActiveScores({500, 0, 300});
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot("900,11;100,12"));
    profiles.AddPlayer("Carl", HighscoresProfiles::MakeSlot("300,13;-4,14"));
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    // The active player's entries go first among equal scores; the last made is marked.
    EXPECT_THAT(Describe(source->GetEntries()),
                ElementsAre("1 Bert 900 11 0", "2 Anna 500 2000 1", "3 Anna 300 2002 5", "4 Carl 300 13 0",
                            "5 Bert 100 12 0"));
    // The local source offers no scopes, is not social and reports scope 0 and period 2.
    EXPECT_EQ(source->GetPlayerName(), "Anna");
    EXPECT_FALSE(source->SupportsScopes());
    EXPECT_FALSE(source->IsSocial());
    EXPECT_EQ(source->GetScope(), 0);
    EXPECT_EQ(source->GetPeriod(), 2);
}

TEST_F(ProfilesHighscoresSourceTest, RangesAreClampedToTheList) {
    std::vector<int64_t> scores;
    // Twelve scores from 1200 down to 100, so rank n holds 1300 - 100n.
    for (int64_t score = 1200; score >= 100; score -= 100) {
        scores.push_back(score);
    }
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot(HighscoresProfiles::JoinScores(scores)));
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    AnswerRecorder recorder;
    const kol::EventSubscription subscription(*source, &recorder);
    // Bounds outside 1..12 are pulled in: 0..1000 gives all twelve, -5..0 raises both ends to rank
    // 1 and 13..13 lowers both to rank 12. Only a first above the last, as in 5..3, answers
    // unavailable.
    const struct {
        int32_t first;
        int32_t last;
        std::string answer;
    } cases[] = {
        {0, 1000, "entries 1:1200 2:1100 3:1000 4:900 5:800 6:700 7:600 8:500 9:400 10:300 11:200 12:100"},
        {5, 3, "unavailable"},
        {3, 5, "entries 3:1000 4:900 5:800"},
        {12, 40, "entries 12:100"},
        {-5, 0, "entries 1:1200"},
        {13, 13, "entries 12:100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        recorder.answers.clear();
        source->RequestRange(c.first, c.last);
        EXPECT_THAT(recorder.answers, ElementsAre(c.answer));
    }
    recorder.answers.clear();
    // The count equals the number of listed entries.
    source->RequestCount();
    EXPECT_THAT(recorder.answers, ElementsAre("count 12"));
}

TEST_F(ProfilesHighscoresSourceTest, WithoutScoresEveryRangeIsUnavailable) {
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot(""));
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    AnswerRecorder recorder;
    const kol::EventSubscription subscription(*source, &recorder);
    // With nothing listed the count is 0 and even the widest range is unavailable, since there is
    // no rank to pull it into.
    source->RequestCount();
    source->RequestRange(1, 1);
    source->RequestRange(0, 1000);
    EXPECT_THAT(recorder.answers, ElementsAre("count 0", "unavailable", "unavailable"));
}

TEST_F(ProfilesHighscoresSourceTest, MalformedItemsAreSkippedOneByOne) {
    // Items are split by semicolons and hold a score and a time split by a comma. Each bad item is
    // dropped on its own: a lone field, an empty item, a zero or negative score, a non-number in
    // either field or a score too large to parse. Spaces around numbers are accepted, and an item
    // with a third field still lists its score.
    const struct {
        std::string bestScores;
        std::vector<int64_t> listed;
    } cases[] = {
        {"700,5;x;9", {700}},
        {"700,5;;800,6;", {800, 700}},
        {"5,1,9;6;7,2", {7, 5}},
        {"0,5;-3,4;8,x;x,8", {}},
        {",;,,;;;", {}},
        {"99999999999999999999,1;40,2", {40}},
        {"  60,1; 61 ,2", {61, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bestScores);
        // A fresh profile set per case, so no case sees the players of another.
        HighscoresProfiles machine;
        machine.AddPlayer("Bert", HighscoresProfiles::MakeSlot(c.bestScores));
        const kol::RefCounterPtr<ProfilesHighscoresSource> source =
            kol::MakeRef<ProfilesHighscoresSource>(machine.GetState());
        EXPECT_EQ(Scores(source->GetEntries()), c.listed);
    }
}

TEST_F(ProfilesHighscoresSourceTest, DamagedSlotsAreSkippedLoggedAndLeftAlone) {
    const std::string hugeCompressed = std::string("kolpd\x01\xff\xff\xff\x7f", 10) + "xyz";
    // Six slots that cannot be read as tournament progress: plain text, cut-off XML, a compressed
    // header with a bad body, invalid bytes, a game state without a tournament, and nine megabytes
    // of one character.
    const std::vector<std::string> damaged = {
        "not xml at all",
        "<GameState><Tournament><BestScores>900,1",
        hugeCompressed,
        std::string("<GameState>\xff\xfe</GameState>"),
        "<GameState><Adventure/></GameState>",
        std::string(9 * 1024 * 1024, '<'),
    };
    std::vector<kol::RefCounterPtr<kol::Player>> players;
    for (size_t i = 0; i < damaged.size(); ++i) {
        players.push_back(profiles.AddPlayer("Broken" + std::to_string(i), damaged[i]));
    }
    // A player with no slot file adds nothing and logs nothing.
    profiles.AddPlayerWithoutSlot("Empty");
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot("400,1"));
    // The log is captured from here on, so both the construction and the request below count.
    kol::testing::CapturingLogBackend log;
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    // Request(1, 0) reads every slot again, so each damaged slot is logged a second time.
    source->Request(1, 0);
    EXPECT_THAT(Describe(source->GetEntries()), ElementsAre("1 Bert 400 1 0"));
    int warnings = 0;
    for (const auto& entry : log.Entries()) {
        warnings += entry.severity >= kol::LogSeverityWarning ? 1 : 0;
    }
    // The five unreadable files, at construction and again; a slot without a tournament is no damage.
    EXPECT_EQ(warnings, 2 * 5);
    // Reading never writes back: every damaged file keeps its bytes.
    for (size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(kol::testing::ReadFileText(profiles.SlotPath(*players[i])), damaged[i]) << i;
    }
}

TEST_F(ProfilesHighscoresSourceTest, ASlotThatIsNoRegularFileIsNeverOpened) {
    const kol::RefCounterPtr<kol::Player> piped = profiles.AddPlayer("Piped", "");
    // Replaces the slot file with a FIFO; opening a FIFO for reading waits for a writer.
    std::filesystem::remove(profiles.SlotPath(*piped));
    ASSERT_EQ(mkfifo(profiles.SlotPath(*piped).c_str(), 0600), 0);
    const kol::RefCounterPtr<kol::Player> folder = profiles.AddPlayer("Folder", "");
    // A second slot is replaced with a directory.
    std::filesystem::remove(profiles.SlotPath(*folder));
    std::filesystem::create_directory(profiles.SlotPath(*folder));
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot("400,1"));
    kol::testing::CapturingLogBackend log;
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    EXPECT_THAT(Describe(source->GetEntries()), ElementsAre("1 Bert 400 1 0"));
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries()) {
        messages.push_back(entry.message);
    }
    // Both slots are reported by player name, and nothing else is logged.
    EXPECT_THAT(messages,
                ElementsAre(HasSubstr("Piped is no regular file"), HasSubstr("Folder is no regular file")));
}

TEST_F(ProfilesHighscoresSourceTest, OnePlayerAddsAtMostTheBoundOfItsBestScores) {
    std::vector<int64_t> scores;
    // 3000 scores plus one malformed item.
    for (int64_t score = 1; score <= 3000; ++score) {
        scores.push_back(score);
    }
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot(HighscoresProfiles::JoinScores(scores) + ";bad"));
    kol::testing::CapturingLogBackend log;
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    const std::vector<HighscoresEntry>& entries = source->GetEntries();
    // Only the highest kMaxScoresPerPlayer scores stay, 3000 down to 2001, and the log counts the
    // 2000 dropped scores with the one malformed item.
    ASSERT_EQ(entries.size(), ProfilesHighscoresSource::kMaxScoresPerPlayer);
    EXPECT_EQ(entries.front().score, 3000);
    EXPECT_EQ(entries.back().score, 2001);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_THAT(log.Entries().back().message, HasSubstr("Bert skip 1 malformed items and 2000 scores"));
}

TEST_F(ProfilesHighscoresSourceTest, TheActivePlayersScoresComeFromTheRunningProgress) {
    // This player's slot says 900, but as the active player its listed scores come from the
    // running progress in the game state.
    profiles.GetManager().SetActivePlayer(profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot("900,1")));
    profiles.SetActiveScores({200});
    const kol::RefCounterPtr<ProfilesHighscoresSource> source = MakeSource();
    AnswerRecorder recorder;
    const kol::EventSubscription subscription(*source, &recorder);
    EXPECT_THAT(Describe(source->GetEntries()), ElementsAre("1 Bert 200 2000 5"));

    GameStateTournament& tournament = profiles.GetState()->GetTournament();
    // Setting a run's score and recording it makes the source send a reset and list 350 above 200,
    // with the new score marked as the latest.
    GameStateTournament::Saved run = tournament.Capture();
    run.score = 350;
    tournament.Restore(run);
    tournament.RecordScore();
    EXPECT_THAT(recorder.answers, ElementsAre("reset"));
    EXPECT_EQ(Scores(source->GetEntries()), (std::vector<int64_t>{350, 200}));
    EXPECT_EQ(source->GetEntries()[0].flags,
              HighscoresEntry::kActivePlayer | HighscoresEntry::kLatestOfActivePlayer);
}

TEST_F(ProfilesHighscoresSourceTest, TheListIsReadAgainWhenProgressOrPlayersChange) {
    const struct {
        const char* name;
        std::function<void(HighscoresProfiles&, const kol::RefCounterPtr<kol::Player>&)> change;
        std::vector<int64_t> listed;
    } cases[] = {
        {"progress loaded", [](HighscoresProfiles& p, const auto&) { p.GetState()->Reset(); }, {950, 800}},
        {"player removed",
         [](HighscoresProfiles& p, const auto& carl) { p.GetManager().RemovePlayer(carl); },
         {950}},
        // Neither changes whose scores are listed until the next request.
        {"player added",
         [](HighscoresProfiles& p, const auto&) { p.AddPlayer("Dora", "500,1"); },
         {900, 800}},
        {"active player changed",
         [](HighscoresProfiles& p, const auto& carl) { p.GetManager().SetActivePlayer(carl); },
         {900, 800}},
    };
    // Each case rewrites the first player's slot to 950 after the source has read it, so 950 shows
    // only when the change makes the source read every slot again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HighscoresProfiles machine;
        const kol::RefCounterPtr<kol::Player> bert =
            machine.AddPlayer("Bert", HighscoresProfiles::MakeSlot("900,1"));
        const kol::RefCounterPtr<kol::Player> carl =
            machine.AddPlayer("Carl", HighscoresProfiles::MakeSlot("800,1"));
        const auto source = kol::MakeRef<ProfilesHighscoresSource>(machine.GetState());
        kol::testing::WriteFileText(machine.SlotPath(*bert), HighscoresProfiles::MakeSlot("950,2"));
        c.change(machine, carl);
        EXPECT_EQ(Scores(source->GetEntries()), c.listed);
    }
}

TEST_F(ProfilesHighscoresSourceTest, TheDesktopGetsTheLocalSource) {
    profiles.AddPlayer("Bert", HighscoresProfiles::MakeSlot("900,1"));
    // On this platform the factory builds the local source, which answers from the profiles at
    // once.
    const kol::RefCounterPtr<HighscoresSource> source = CreateHighscoresSource(profiles.GetState());
    EXPECT_FALSE(source->IsSocial());
    AnswerRecorder recorder;
    const kol::EventSubscription subscription(*source, &recorder);
    source->RequestRange(1, 1);
    EXPECT_THAT(recorder.answers, ElementsAre("entries 1:900"));
}

TEST_F(ProfilesHighscoresSourceTest, TheSocialSourceWithoutAServiceAnswersUnavailable) {
    const kol::RefCounterPtr<GKHighscoresSource> source =
        kol::MakeRef<GKHighscoresSource>(profiles.GetState());
    AnswerRecorder recorder;
    const kol::EventSubscription subscription(*source, &recorder);
    // Before any selection the scope is -1; every count and range answers unavailable, while
    // Request(1, 0) answers reset and takes scope 1 and period 0.
    EXPECT_EQ(source->GetScope(), -1);
    source->RequestCount();
    source->Request(1, 0);
    source->RequestCount();
    source->RequestRange(1, 4);
    EXPECT_THAT(recorder.answers, ElementsAre("unavailable", "reset", "unavailable", "unavailable"));
    EXPECT_EQ(source->GetScope(), 1);
    EXPECT_EQ(source->GetPeriod(), 0);
    EXPECT_TRUE(source->SupportsScopes());
    EXPECT_TRUE(source->IsSocial());
    // The player name still comes from the active player.
    EXPECT_EQ(source->GetPlayerName(), "Anna");
}

}  // namespace
}  // namespace Ombrion
