#include "game/rules/MatchLogicTuning.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::LoadPlayingField;
using testing::Paint;
using Rows = std::vector<std::string>;

std::string ProjectWithJokerCombo(const std::string& elements) {
    return "<project><Game><JokerCombo>" + elements + "</JokerCombo></Game></project>";
}

TEST(MatchLogicTuning, ThresholdsComeFromTheSettingsWithTheirDefaults) {
    const struct {
        std::string elements;
        int32_t joker1;
        int32_t joker2;
    } cases[] = {
        {"<Joker1>4</Joker1><Joker2>5</Joker2>", 4, 5},
        {"<Joker2>6</Joker2>", 3, 6},
        {"<Joker1>x</Joker1>", 3, 4},
    };
    for (const auto& c : cases) {
        kol::testing::LoaderDataFolder data;
        data.WriteGameData("xml/project.xml", ProjectWithJokerCombo(c.elements));
        const MatchLogicTuning tuning = ReadMatchLogicTuning();
        EXPECT_EQ(tuning.jokerThreshold1, c.joker1) << c.elements;
        EXPECT_EQ(tuning.jokerThreshold2, c.joker2) << c.elements;
    }
}

// Swapping (3, 3) up into (3, 2) makes a line of three, four or five.
const Rows kThree{"ABCDA#", "AACBCA", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};
const Rows kFour{"ABCDA#", "AACABA", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};
const Rows kFive{"ABCDA#", "AACAAB", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};

// The joker the swap earns on a board of board_6x6.xml (0 for none), from a
// logic given the tuning or, without one, reading the settings.
SymbolCode JokerEarned(const Rows& picture, const std::optional<MatchLogicTuning>& tuning) {
    const kol::RefCounterPtr<Field> field = LoadPlayingField("board_6x6.xml");
    const kol::RefCounterPtr<MatchLogic> logic(tuning ? new MatchLogic(field, true, true, *tuning)
                                                      : new MatchLogic(field, true, true));
    Paint(*field, picture);
    EXPECT_TRUE(logic->TrySwap({3, 3}, {3, 2}));
    const PendingJoker& joker = logic->GetPendingJoker();
    return joker.pending ? joker.symbol : Symbol::Empty;
}

// The data asks for four and five cells, where the built-in values are three and four.
TEST(MatchLogicTuning, LogicReadsTheSettingsUnlessItsCallerGivesThresholds) {
    kol::testing::LoaderDataFolder data;
    data.WriteGameData("xml/project.xml", ProjectWithJokerCombo("<Joker1>4</Joker1><Joker2>5</Joker2>"));
    EXPECT_EQ(JokerEarned(kThree, std::nullopt), Symbol::Empty);
    EXPECT_EQ(JokerEarned(kFour, std::nullopt), Symbol::JokerM4);
    EXPECT_EQ(JokerEarned(kFive, std::nullopt), Symbol::JokerM5);
    EXPECT_EQ(JokerEarned(kThree, testing::kTestTuning), Symbol::JokerM4);
    EXPECT_EQ(JokerEarned(kFour, testing::kTestTuning), Symbol::JokerM5);
}

}  // namespace
}  // namespace Ombrion
