/*
 * Checks how a tournament run's state becomes a "Tournament" XML element and how it is read back
 * through GameStateTournament::Saved. SaveRun writes a live run with SaveToXml. MakeSparseElement
 * builds hand-made elements holding only chosen keys, which the cases read with Saved::Read or
 * LoadFromXml. The cases pin the order and text of the written children, a round trip whose second
 * save gives the same text, the defaults and clamping applied to missing or odd values, and the
 * bound on best scores. They also check that damaged input throws without changing the live state
 * or recording events.
 */
#include "game/state/GameStateTournament.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/state/TournamentBestScores.h"
#include "game/state/tests/TournamentRun.h"

// A tournament's run written into a save and read back from it.
namespace Ombrion {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using testing::TournamentRun;

// Writes the tournament into a fresh document root named "Tournament" and returns that root, so
// callers see exactly the children SaveToXml adds at top level.
kol::RefCounterPtr<kol::XmlNode> SaveRun(const GameStateTournament& tournament) {
    const kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::CreateDocument("Tournament");
    tournament.SaveToXml(*root);
    return root;
}

// A "Tournament" element holding only the given balls (none when null) and,
// when asked, the board of a new run.
kol::RefCounterPtr<kol::XmlNode> MakeSparseElement(const char* balls, bool withField = true) {
    const kol::RefCounterPtr<kol::XmlNode> root = kol::XmlFactory::CreateDocument("Tournament");
    if (balls != nullptr) {
        root->SetString("Balls", balls);
    }
    if (withField) {
        TournamentRun run;
        // A throwaway run supplies a valid board, so Read does not fail on Field; cases that pass
        // withField false test exactly that failure.
        run.tournament.GetBoard()->SaveToXml(*root->AddChild("Field"));
    }
    return root;
}

TEST(GameStateTournamentSave, WritesTheElementInOrder) {
    TournamentRun run;
    const std::vector<SymbolCode> symbols = run.tournament.GetSymbols();
    // The expected Balls text joins the run's first four symbols with commas, e.g. symbols 100,
    // 101, 102 and 103 give "100,101,102,103".
    const std::string balls = std::to_string(symbols[0]) + "," + std::to_string(symbols[1]) + "," +
                              std::to_string(symbols[2]) + "," + std::to_string(symbols[3]);
    // Runs once unsolved and once solved, because LevelSolved is written only when true; with
    // false it must be absent from the child list.
    for (const bool solved : {false, true}) {
        run.Change([&](GameStateTournament::Saved& saved) {
            saved.level = 7;
            saved.levelTime = 12.25f;
            saved.levelSolved = solved;
            saved.selectedTool = 3;
            // A score beyond 32 bits, so the text shows the full 64-bit value is written; the
            // negative remembered score checks the sign survives.
            saved.score = 9876543210;
            saved.rememberedScore = -4;
            saved.bestScores = {{5, 100}, {7, 1700000000}};
        });
        const kol::RefCounterPtr<kol::XmlNode> element = SaveRun(run.tournament);
        std::vector<std::string> names = {"Balls", "Level",           "LevelTime",  "SelectedTool",
                                          "Score", "RememberedScore", "BestScores", "Field"};
        if (solved) {
            // When solved, LevelSolved sits between LevelTime and SelectedTool, at index 3 of the
            // expected names.
            names.insert(names.begin() + 3, "LevelSolved");
            EXPECT_EQ(element->GetString("LevelSolved"), "true");
        }
        EXPECT_THAT(testing::ChildNames(*element), ElementsAreArray(names));
        EXPECT_EQ(element->GetString("Balls"), balls);
        EXPECT_EQ(element->GetString("Level"), "7");
        // 12.25 is exact in binary, so the written float can be compared as text.
        EXPECT_EQ(element->GetString("LevelTime"), "12.25");
        EXPECT_EQ(element->GetString("SelectedTool"), "3");
        EXPECT_EQ(element->GetString("Score"), "9876543210");
        EXPECT_EQ(element->GetString("RememberedScore"), "-4");
        // Best scores are written as score,time pairs joined by semicolons, in list order.
        EXPECT_EQ(element->GetString("BestScores"), "5,100;7,1700000000");
    }
}

TEST(GameStateTournamentSave, ARunComesBackAsItWasSaved) {
    TournamentRun saved;
    saved.tournament.StartLevel(4);
    saved.CellAt(2, 6).symbol = 104;
    saved.Change([](GameStateTournament::Saved& run) {
        run.levelTime = 33.5f;
        run.levelSolved = true;
        run.selectedTool = 8;
        run.score = 123456789012;
        run.rememberedScore = 1000;
        run.bestScores = {{10, 20}, {30, 40}};
    });
    const std::string text = testing::PrintDocument(*SaveRun(saved.tournament));

    TournamentRun loaded;
    // The loading run is set running first, so the IsRunning check below shows that loading leaves
    // the run stopped.
    loaded.tournament.SetRunState(true);
    loaded.tournament.LoadFromXml(*kol::testing::ParseXml(text));

    const GameStateTournament& tournament = loaded.tournament;
    EXPECT_EQ(tournament.GetSymbols(), saved.tournament.GetSymbols());
    EXPECT_EQ(tournament.GetLevel(), 4);
    EXPECT_EQ(tournament.GetElapsedTime(), 33.5f);
    EXPECT_TRUE(tournament.IsLevelSolved());
    EXPECT_EQ(tournament.GetSelectedTool(), 8);
    EXPECT_EQ(tournament.GetScore(), 123456789012);
    EXPECT_EQ(tournament.GetRememberedScore(), 1000);
    EXPECT_EQ(tournament.GetBestScores(), saved.tournament.GetBestScores());
    EXPECT_FALSE(tournament.IsRunning());
    // The board comes back with the level chosen by StartLevel(4), and the cell changed before
    // saving shows its contents are read from the saved Field.
    EXPECT_EQ(loaded.PlayedBoardIndex(), 1);
    EXPECT_EQ(loaded.CellAt(2, 6).symbol, 104);
    // Loading tells nobody, and saving again writes the same text.
    EXPECT_THAT(loaded.recorder.events, IsEmpty());
    EXPECT_EQ(testing::PrintDocument(*SaveRun(tournament)), text);
}

TEST(GameStateTournamentSave, MissingValuesTakeTheirDefaults) {
    // Only Balls and Field are present; every other key takes its default, and the board is read
    // from Field, so it is not null.
    const GameStateTournament::Saved saved =
        GameStateTournament::Saved::Read(*MakeSparseElement("100,101,102,103"));
    EXPECT_THAT(saved.symbols, ElementsAre(100, 101, 102, 103));
    EXPECT_EQ(saved.level, 0);
    EXPECT_EQ(saved.levelTime, 0.0f);
    EXPECT_FALSE(saved.levelSolved);
    EXPECT_EQ(saved.selectedTool, 0);
    EXPECT_EQ(saved.score, 0);
    EXPECT_EQ(saved.rememberedScore, 0);
    EXPECT_THAT(saved.bestScores, IsEmpty());
    ASSERT_NE(saved.board, nullptr);
}

TEST(GameStateTournamentSave, ReadsWhatItCanOfOddValues) {
    // Each case overrides one key of an otherwise valid element and checks the field it feeds.
    // SelectedTool is clamped to 0..8 (12 gives 8, -3 gives 0). Text that does not parse or
    // overflows its type reads as 0, LevelSolved accepts "True" but not "yes", and only the first
    // four Balls entries are kept.
    const struct {
        const char* key;
        const char* text;
        void (*check)(const GameStateTournament::Saved&);
    } cases[] = {
        {"SelectedTool", "12", [](const auto& saved) { EXPECT_EQ(saved.selectedTool, 8); }},
        {"SelectedTool", "-3", [](const auto& saved) { EXPECT_EQ(saved.selectedTool, 0); }},
        {"Level", "x", [](const auto& saved) { EXPECT_EQ(saved.level, 0); }},
        {"LevelTime", "nan", [](const auto& saved) { EXPECT_EQ(saved.levelTime, 0.0f); }},
        {"LevelTime", "1e99", [](const auto& saved) { EXPECT_EQ(saved.levelTime, 0.0f); }},
        {"LevelSolved", "True", [](const auto& saved) { EXPECT_TRUE(saved.levelSolved); }},
        {"LevelSolved", "yes", [](const auto& saved) { EXPECT_FALSE(saved.levelSolved); }},
        {"Score", "99999999999999999999", [](const auto& saved) { EXPECT_EQ(saved.score, 0); }},
        {"RememberedScore", "-12", [](const auto& saved) { EXPECT_EQ(saved.rememberedScore, -12); }},
        {"BestScores", "5,100;;7;x,3;8,9,10;-4,2",
         [](const auto& saved) {
             // Entries with fewer than two numbers or with a bad number are skipped, and a third
             // number is ignored: "5,100;;7;x,3;8,9,10;-4,2" keeps 5,100, then 8,9 and -4,2, whose
             // negative score is kept.
             EXPECT_THAT(saved.bestScores,
                         ElementsAre(TournamentScoreRecord{5, 100}, TournamentScoreRecord{8, 9},
                                     TournamentScoreRecord{-4, 2}));
         }},
        {"Balls", "abc,101,,103",
         [](const auto& saved) { EXPECT_THAT(saved.symbols, ElementsAre(100, 101, 100, 103)); }},
        {"Balls", "104,103,102,101,100",
         [](const auto& saved) { EXPECT_THAT(saved.symbols, ElementsAre(104, 103, 102, 101)); }},
        {"Balls", "403,100,101,102",
         [](const auto& saved) { EXPECT_THAT(saved.symbols, ElementsAre(403, 100, 101, 102)); }},
    };
    for (const auto& c : cases) {
        // A fresh element for each case, so one override never carries into the next.
        const kol::RefCounterPtr<kol::XmlNode> element = MakeSparseElement("100,101,102,103");
        element->SetString(c.key, c.text);
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        c.check(GameStateTournament::Saved::Read(*element));
    }
}

// The player's own list is bounded as other players' are: a save that holds
// more keeps the highest scores, the latest last.
TEST(GameStateTournamentSave, BestScoresBeyondTheBoundKeepTheHighest) {
    const kol::RefCounterPtr<kol::XmlNode> element = MakeSparseElement("100,101,102,103");
    std::string text;
    // The checks below hold with a bound of 1000. 3000 pairs are written with time t from 0, where
    // t scores 9000 + t when it is a multiple of 7 and scores t otherwise.
    for (size_t time = 0; time < 3 * kMaxSavedBestScores; ++time) {
        text += (text.empty() ? "" : ";") + std::to_string(time % 7 == 0 ? 9000 + time : time) + "," +
                std::to_string(time);
    }
    element->SetString("BestScores", text);
    const std::vector<TournamentScoreRecord> best = GameStateTournament::Saved::Read(*element).bestScores;
    ASSERT_EQ(best.size(), kMaxSavedBestScores);
    EXPECT_EQ(best.front(), (TournamentScoreRecord{9000, 0}));
    // The kept entries stay in saved order, so the first high score (time 0) leads and the latest
    // pair ends the list.
    EXPECT_EQ(best.back(), (TournamentScoreRecord{2999, 2999}));
    // Every seventh run scored high; of the others only the latest are among the best.
    EXPECT_EQ(std::count_if(best.begin(), best.end(), [](const auto& r) { return r.score >= 9000; }), 429);
    // The 429 multiples of 7 in 0..2999 all stay; the other 571 places go to the highest plain
    // scores, 2334 to 2999 less their 95 multiples of 7, so nothing below 2334 survives.
    EXPECT_TRUE(std::all_of(best.begin(), best.end(), [](const auto& r) { return r.score >= 2334; }));
}

TEST(GameStateTournamentSave, ADamagedElementIsRefused) {
    // Each case spoils Balls or Field, and Read must throw a message ending in that key: missing,
    // empty or short Balls, codes 99, 0, 402 or 404, a name in place of a number, or no Field
    // child.
    const struct {
        const char* balls;
        bool withField;
        const char* key;
    } cases[] = {
        {nullptr, true, "Balls"},
        {"", true, "Balls"},
        {"100,101,102", true, "Balls"},
        {"100,101,102,99", true, "Balls"},
        {"100,101,102,0", true, "Balls"},
        {"100,101,Joker,401", true, "Balls"},
        {"402,100,101,102", true, "Balls"},
        {"100,101,102,404", true, "Balls"},
        {"100,101,102,103", false, "Field"},
    };
    for (const auto& c : cases) {
        const kol::RefCounterPtr<kol::XmlNode> element = MakeSparseElement(c.balls, c.withField);
        EXPECT_THAT(kol::testing::ThrownMessage([&] { GameStateTournament::Saved::Read(*element); }),
                    EndsWith(std::string("Missing or invalid child: ") + c.key))
            << (c.balls != nullptr ? c.balls : "(none)");
    }
    // A Field with width 0 is refused by the board reader, whose message names WidthOrHeight
    // rather than Field.
    const kol::RefCounterPtr<kol::XmlNode> element = MakeSparseElement("100,101,102,103");
    element->SetInt("Field/Width", 0);
    EXPECT_THAT(kol::testing::ThrownMessage([&] { GameStateTournament::Saved::Read(*element); }),
                EndsWith("Missing or invalid child: WidthOrHeight"));
}

TEST(GameStateTournamentSave, ADamagedRunLeavesTheWholeProgressAsItWas) {
    TournamentRun run;
    run.Change([](GameStateTournament::Saved& saved) { saved.score = 4321; });
    // The whole progress document is saved while the score is 4321, and then its Tournament child
    // is given only two balls.
    const kol::RefCounterPtr<kol::XmlNode> document = run.state->SaveToDocument();
    kol::RefCounterPtr<kol::XmlNode> tournament;
    ASSERT_TRUE(document->FindChild("Tournament", tournament));
    tournament->SetString("Balls", "100,101");
    // The live score is changed after saving, so a partly applied load would show up as 4321
    // instead of 55.
    run.Change([](GameStateTournament::Saved& saved) { saved.score = 55; });

    // The short Balls makes the load throw; the unchanged score and empty event list show that no
    // part of the document was applied.
    EXPECT_THROW(run.state->LoadFromDocument(*document), kol::Exception);
    EXPECT_EQ(run.tournament.GetScore(), 55);
    EXPECT_THAT(run.recorder.events, IsEmpty());
}

TEST(GameStateTournamentSave, AWriteWithoutABoardIsRefused) {
    TournamentRun run;
    GameStateTournament::Saved saved = run.tournament.Capture();
    saved.board = nullptr;
    const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Tournament");
    // Write throws before adding any child, so the element is left empty.
    EXPECT_THROW(saved.Write(*element), kol::Exception);
    EXPECT_THAT(testing::ChildNames(*element), IsEmpty());
}

}  // namespace
}  // namespace Ombrion
