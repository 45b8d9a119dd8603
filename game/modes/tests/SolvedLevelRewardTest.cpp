/*
 * Checks how a solved adventure level is read from the adventure state and credited to its bonus
 * account. The fixture starts level index 4 with an account of 1000, and the tests set elapsed
 * time, timed mode and the three resource amounts. ReadSolvedLevel should report the level's
 * timing and which goals were reached. CreditSolvedLevel should pay stars and overtime into the
 * account at once, while the LevelRewardCounter starts its count from the balance before the
 * reward.
 */
#include "game/modes/SolvedLevelReward.h"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// 10 + 2 per level for each star, 4 per second of overtime.
const RewardPoints kPoints{4.0f, 0.0f, 10.0f, 2.0f};

// Level index 4 of the test tuning: 80 s to pay from, resource goals of 18.
class SolvedLevelRewardTest : public ::testing::Test {
protected:
    void SetUp() override {
        adventure.StartLevel(4);
        account.SetAccount(1000);
    }

    void Collect(float first, float second, float third) {
        adventure.SetResourceAmount(0, first);
        adventure.SetResourceAmount(1, second);
        adventure.SetResourceAmount(2, third);
    }

    kol::RefCounterPtr<GameState> state = testing::MakeTestGameState(testing::MakeTestTuning(6));
    GameStateAdventure& adventure = state->GetAdventure();
    BonusAccountState& account = state->GetBonusAccount(GameMode::Adventure);
    LevelRewardCounter counter{RewardCountTiming{}, kPoints};
};

TEST_F(SolvedLevelRewardTest, ReadsTheLevelFromTheAdventure) {
    adventure.SetElapsedTime(67.5f);
    // The goals are 18, so 17.9 misses the second one and 30 passes the third.
    Collect(18.0f, 17.9f, 30.0f);
    const SolvedLevel level = ReadSolvedLevel(adventure);
    EXPECT_EQ(level.levelIndex, 4);
    EXPECT_TRUE(level.timed);
    EXPECT_FLOAT_EQ(level.timeLimit, adventure.GetTimeLimit());
    EXPECT_FLOAT_EQ(level.payLimit, 80.0f);
    EXPECT_FLOAT_EQ(level.elapsed, 67.5f);
    EXPECT_EQ(level.goalsReached, (std::array<bool, 3>{true, false, true}));
}

// At level index 4 a star pays 10 + 2 * 4 = 18, so three stars pay 54. Finishing at 67.5 s of 80
// leaves 12.5 s, paid at 4 a second: 50. So timed with stars gives 1000 + 54 + 50 = 1104, zen play
// drops the 50, no stars drop the 54, and 85 s, past the 80 s limit, pays no time.
TEST_F(SolvedLevelRewardTest, CreditsTheRewardBeforeTheCountIsShown) {
    struct Case {
        const char* name;
        bool timed;
        float elapsed;
        float collected;
        int64_t account;
    };
    const std::vector<Case> cases = {
        {"three stars and 12.5 s of overtime", true, 67.5f, 18.0f, 1104},
        {"three stars in zen play", false, 67.5f, 18.0f, 1054},
        {"no star, 12.5 s of overtime", true, 67.5f, 0.0f, 1050},
        {"three stars past the pay limit", true, 85.0f, 18.0f, 1054},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        account.SetAccount(1000);
        adventure.SetTimedMode(test.timed);
        adventure.SetElapsedTime(test.elapsed);
        Collect(test.collected, test.collected, test.collected);
        ASSERT_TRUE(CreditSolvedLevel(*state, counter));
        EXPECT_EQ(account.GetAccount(), test.account);
        EXPECT_EQ(counter.GetAccountAtStart(), 1000);
        EXPECT_EQ(counter.GetShownAccount(), 1000) << "the count starts from the account before the reward";
    }
}

// The level's own resources reach every goal, yet with the minigame active nothing is credited.
TEST_F(SolvedLevelRewardTest, CreditsNothingInAMinigame) {
    adventure.SetElapsedTime(67.5f);
    Collect(18.0f, 18.0f, 18.0f);
    adventure.StartMinigame(0);
    adventure.SetMinigameActive(true);
    adventure.GetMinigameRecord().resAmount = {100.0f, 100.0f, 100.0f};
    EXPECT_FALSE(CreditSolvedLevel(*state, counter));
    EXPECT_EQ(account.GetAccount(), 1000);
    EXPECT_TRUE(counter.IsFinished()) << "no count was started";
}

}  // namespace
}  // namespace Ombrion
