/*
 * Unit tests that pin down GameState's behaviour: tool and mode names, how collected matches turn
 * into resources and multipliers, shared tool levels and upgrades, charging the bonus accounts,
 * saved properties, tutorials and stories, which board a level index yields, and what Reset
 * restores. Each test builds its state through testing::MakeTestGameState, optionally from a
 * tuning from testing::MakeTestTuning that it edits first. Most tests build a fresh state per case
 * so that amounts and counters from one case cannot leak into the next.
 */
#include "game/state/GameState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/Exception.h"
#include "game/rules/MatchList.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

TEST(GameState, NamesItsToolsAndModes) {
    EXPECT_EQ(GetToolName(ToolKind::Breaktile), "Breaktile");
    EXPECT_EQ(GetToolName(ToolKind::Meteor), "Meteor");
    // A kind past the enumerated tools and a negative kind both give an empty name rather than
    // throwing.
    EXPECT_EQ(GetToolName(9), "");
    EXPECT_EQ(GetToolName(-1), "");
    EXPECT_EQ(GetModeName(GameMode::Adventure), "adventure");
    EXPECT_EQ(GetModeName(GameMode::Tournament), "tournament");
    EXPECT_EQ(GetModeName(2), "");
}

// The Time tool and the Octopus share the number 2 in their texts, told
// apart by the mode of play; the tools after them keep their kind.
TEST(GameState, NamesEachToolInItsTexts) {
    // Each row gives a tool kind, whether play is timed, and the text name expected for that pair.
    const struct {
        int32_t kind;
        bool timed;
        const char* name;
    } cases[] = {
        {ToolKind::Breaktile, true, "1"},  {ToolKind::Time, true, "2_timed"},
        {ToolKind::Time, false, "2_zen"},  {ToolKind::Octopus, false, "2_zen"},
        {ToolKind::Breakmany, false, "3"}, {ToolKind::Meteor, true, "8"},
    };
    // Streaming the kind labels a failing row, since the rows carry no name of their own.
    for (const auto& c : cases) {
        EXPECT_EQ(GetToolTextName(c.kind, c.timed), c.name) << c.kind;
    }
}

// A match of n distinct cells of one symbol scores n times a multiplier that
// grows with n.
TEST(GameState, CollectedMatchesScoreTheirCellsTimesAMultiplier) {
    // The rows fix the multipliers: 3 cells give 3 x 1 = 3, 4 give 4 x 2 = 8, 5 give 5 x 4 = 20
    // and 6 give 6 x 8 = 48; the cross of 7 cells gives 7 x 8 = 56.
    const struct {
        std::vector<CellPositionPair> lines;
        float amount;
        int32_t multiplier;
    } cases[] = {
        {{{{1, 1}, {3, 1}}}, 3.0f, 1},
        {{{{1, 1}, {4, 1}}}, 8.0f, 2},
        {{{{1, 1}, {5, 1}}}, 20.0f, 4},
        {{{{1, 1}, {6, 1}}}, 48.0f, 8},
        // A cross of two lines of four sharing one cell covers seven.
        {{{{1, 3}, {4, 3}}, {{2, 1}, {2, 4}}}, 56.0f, 8},
    };
    for (const auto& c : cases) {
        // A new state per row keeps resource amounts from adding up across rows.
        const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
        GameStateAdventure& adventure = state->GetAdventure();
        Field& board = *adventure.GetMainRecord().board;
        // The board's first symbol is used, so the amount read back for resource index 0 is the
        // one these cells feed.
        const SymbolCode resource = board.GetSymbols()[0];
        MatchList matches(board);
        for (const CellPositionPair& line : c.lines) {
            // Both bounds are inclusive, so the board really holds the symbol on every cell of the
            // line before it is registered.
            for (int x = line.from.x; x <= line.to.x; ++x) {
                for (int y = line.from.y; y <= line.to.y; ++y) {
                    board.GetCell({x, y})->symbol = resource;
                }
            }
            matches.AddLine(line.from, line.to, false);
        }
        GameState::CollectedGroups groups;
        // Both lines share one symbol, so a single group is expected even for the two-line cross.
        state->CollectMatches(GameMode::Adventure, matches, &groups);
        // Exact float comparison holds because every expected amount is a small whole number.
        EXPECT_EQ(adventure.GetResourceAmount(0, false), c.amount) << c.amount;
        EXPECT_EQ(groups.keys, std::vector<SymbolCode>{resource});
        EXPECT_EQ(groups.multipliers, std::vector<int32_t>{c.multiplier});
    }
}

// Setting either the Time tool or the Octopus must show through the other, while Bolt and Crown
// keep separate levels.
TEST(GameState, TimeToolAndOctopusShareOneLevel) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    state->SetToolLevel(ToolKind::Octopus, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 2);
    state->SetToolLevel(ToolKind::Time, 1);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Octopus).level, 1);
    state->SetToolLevel(ToolKind::Bolt, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Crown).level, 0);
    // SetAllToolLevels reaches every kind below kToolCount, including both members of the shared
    // pair.
    state->SetAllToolLevels(1);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 1) << GetToolName(kind);
    }
    // Both reading and writing reject kinds outside 0 to kToolCount - 1 with kol::Exception.
    EXPECT_THROW(state->GetToolRecord(kToolCount), kol::Exception);
    EXPECT_THROW(state->SetToolLevel(-1, 1), kol::Exception);
}

// One state serves all rows; each row sets Bolt's level again, so rows do not depend on their
// order.
TEST(GameState, AToolIsUpgradedAtLevelTwoAndAlwaysInTheTournament) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    const struct {
        int32_t level;
        int32_t mode;
        bool upgraded;
    } cases[] = {
        {0, GameMode::Adventure, false}, {1, GameMode::Adventure, false}, {2, GameMode::Adventure, true},
        {0, GameMode::Tournament, true}, {1, GameMode::Tournament, true}, {2, GameMode::Tournament, true},
    };
    for (const auto& c : cases) {
        state->SetToolLevel(ToolKind::Bolt, c.level);
        EXPECT_EQ(state->IsToolUpgraded(ToolKind::Bolt, c.mode), c.upgraded)
            << "level " << c.level << " mode " << c.mode;
    }
    // Crown was never raised from level 0, so it stays not upgraded in adventure.
    EXPECT_FALSE(state->IsToolUpgraded(ToolKind::Crown, GameMode::Adventure)) << "levels are per tool";
    EXPECT_THROW(state->IsToolUpgraded(kToolCount, GameMode::Tournament), kol::Exception);
}

// The rows require the balance after a charge to be the balance minus the cost, floored at zero:
// 150 against 100 leaves 0, and 5 against 0 leaves 0.
TEST(GameState, ChargingAToolNeverLeavesTheAccountBelowZeroAndCountsEveryUse) {
    const struct {
        int32_t cost;
        int64_t balance;
        int64_t after;
    } cases[] = {
        {10, 100, 90}, {150, 100, 0}, {100, 100, 0}, {0, 100, 100}, {5, 0, 0},
    };
    for (const auto& c : cases) {
        const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
        // The cost is written into the tuning before the state is built from it, so the state sees
        // the edited cost.
        tuning->tools[ToolKind::Bolt].cost = c.cost;
        const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState(tuning);
        for (const int32_t mode : {GameMode::Adventure, GameMode::Tournament}) {
            BonusAccountState& account = state->GetBonusAccount(mode);
            account.SetAccount(c.balance);
            state->ChargeTool(ToolKind::Bolt, mode);
            EXPECT_EQ(account.GetAccount(), c.after) << c.cost << " of " << c.balance;
        }
        // Two charges per row, one per mode, must both count, even when the cost is 0 or the
        // balance is empty.
        EXPECT_EQ(state->GetStatistics().GetValues().totalBonusUsed, 2);
    }
}

TEST(GameState, PropertiesTutorialsAndStories) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    EXPECT_EQ(state->GetProperty("TimedModeChecked"), "");
    state->SetProperty("TimedModeChecked", "true");
    state->SetProperty("Tile1RemoveCount", "3");
    EXPECT_EQ(state->GetProperty("TimedModeChecked"), "true");
    // Setting an empty value removes the property, leaving only Tile1RemoveCount.
    state->SetProperty("TimedModeChecked", "");
    EXPECT_EQ(state->GetProperties().size(), 1u);
    // A name that cannot name an element of the save would make the save unreadable.
    EXPECT_THROW(state->SetProperty("two words", "x"), kol::Exception);
    // An empty name is rejected like a name with a space.
    EXPECT_THROW(state->SetProperty("", "x"), kol::Exception);

    state->MarkTutorialShown("howtoplay_swap");
    EXPECT_TRUE(state->IsTutorialShown("howtoplay_swap"));
    EXPECT_FALSE(state->IsTutorialShown("howtoplay_tools"));
    // Once tutorials are disabled, every tutorial reports as shown, even one never marked.
    state->SetTutorialDisabled(true);
    EXPECT_TRUE(state->IsTutorialShown("howtoplay_tools"));
    state->MarkStoryShown("story_1");
    EXPECT_TRUE(state->IsStoryShown("story_1"));
    EXPECT_FALSE(state->IsStoryShown("story_2"));
}

// With 3 levels, indices 0 and 2 give level boards and 3, 4, 1000 and 0xFFFFFFFF give the
// minigame; with 0 levels every index does.
TEST(GameState, EveryLevelIndexBeyondTheLastGivesTheMinigameBoard) {
    for (const int levelCount : {0, 3}) {
        const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning(levelCount);
        const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState(tuning);
        const std::vector<SymbolCode> symbols{100, 101, 102, 103};
        for (const uint32_t index : {0u, 2u, 3u, 4u, 1000u, 0xFFFFFFFFu}) {
            const kol::RefCounterPtr<Field> board = state->GetLevelField(symbols, 301, index);
            // The cast keeps the comparison unsigned, so 0xFFFFFFFF counts as beyond the last
            // level rather than wrapping.
            const bool minigame = index >= static_cast<uint32_t>(levelCount);
            EXPECT_EQ(board->IsMinigame(), minigame) << levelCount << " levels, index " << index;
            // The symbols passed in come first in their order, with 301 appended last.
            EXPECT_EQ(board->GetSymbols(), (std::vector<SymbolCode>{100, 101, 102, 103, 301}));
            // The test indexes levelBoards up to levelCount, so the tuning carries one board past
            // the levels; the returned board must not be that very object.
            EXPECT_NE(board.Get(), tuning->levelBoards[std::min<size_t>(index, levelCount)].Get());
        }
    }
}

// Every kind of progress is changed first, so each check after Reset shows that part being
// restored.
TEST(GameState, ResetGivesANewPlayersProgressAndTellsTheListeners) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    state->AddGameTime(30.0f);
    state->SetTutorialDisabled(true);
    state->MarkTutorialShown("howtoplay_swap");
    state->MarkStoryShown("story_1");
    state->SetProperty("TutorialChecked", "true");
    state->SetAllToolLevels(2);
    state->GetBonusAccount(GameMode::Adventure).SetAccount(5);
    state->GetBonusAccount(GameMode::Adventure).SetCoin(2);
    state->GetBonusAccount(GameMode::Tournament).SetAccount(7);
    state->GetAdventure().SetStonesCount(9);

    testing::ProgressEventRecorder events;
    // Subscribing only after the setup means the recorder sees just the events Reset sends.
    kol::EventSubscription subscription(*state, &events);
    state->Reset();

    EXPECT_EQ(state->GetGameTime(), 0.0f);
    EXPECT_FALSE(state->IsTutorialDisabled());
    EXPECT_TRUE(state->GetShownTutorials().empty());
    EXPECT_TRUE(state->GetShownStories().empty());
    EXPECT_TRUE(state->GetProperties().empty());
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 0);
    }
    // The restored balances differ per mode: 100 for adventure and 200 for the tournament.
    EXPECT_EQ(state->GetBonusAccount(GameMode::Adventure).GetAccount(), 100);
    EXPECT_EQ(state->GetBonusAccount(GameMode::Adventure).GetCoin(), 0);
    EXPECT_EQ(state->GetBonusAccount(GameMode::Tournament).GetAccount(), 200);
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 0);
    // Reset must announce level 0 before it reports the state as loaded, in exactly that order.
    EXPECT_EQ(events.events, (std::vector<std::string>{"level changed 0", "loaded"}));
}

}  // namespace
}  // namespace Ombrion
