/*
 * Tests how symbol and bonus names map to group membership, how CanAlwaysDraw decides whether
 * every random sequence of picks can fill a draw, and how PickSymbols fills a list under the same
 * rules. Symbol code 100 + i is named symbol_(i + 1). A code may be taken only when none of its
 * groups is already used by the bonus or by an earlier pick. CanAlwaysDraw is checked against
 * hand-made layouts, a large crossing layout and a brute-force enumeration over random layouts.
 * PickSymbols runs against a hooked generator that is either scripted to force each refusal path
 * or seeded to check that accepted draws keep the rules.
 */
#include "game/state/ColourGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/ThrownMessage.h"

namespace Ombrion {
namespace {

using Groups = std::map<std::string, std::vector<std::string>>;
using GroupSet = ColourGroups::GroupSet;

// Hands out the scripted values in turn, then the last one for ever; counts its draws.
class ScriptedRandom : public kol::RandomGenerator {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    int Next() override {
        // Clamping the index to the last value lets a test run past the script: with {0}, every
        // draw returns 0.
        const int value = values_[std::min(draws, values_.size() - 1)];
        ++draws;
        return value;
    }
    // Public so that tests can assert how many draws a pick consumed; it keeps counting past the
    // end of the script.
    size_t draws = 0;

private:
    std::vector<int> values_;
};

TEST(ColourGroups, NamesTheSymbolsAsTheGroupsListThem) {
    // Codes start at 100, so 100 names the first symbol and 112 the thirteenth; bonus indices
    // start at 0.
    EXPECT_EQ(ColourGroups::SymbolName(100), "symbol_1");
    EXPECT_EQ(ColourGroups::SymbolName(112), "symbol_13");
    EXPECT_EQ(ColourGroups::BonusName(0), "bonus_1");
    EXPECT_EQ(ColourGroups::BonusName(2), "bonus_3");
    EXPECT_EQ(ColourGroups::MinigameGoalName(), "symbol_minigame_1");
}

TEST(ColourGroups, FindsEveryGroupThatListsAName) {
    const ColourGroups groups(Groups{{"warm", {"symbol_1", "symbol_2", "bonus_1"}},
                                     {"red", {"symbol_1"}},
                                     {"cold", {"symbol_3", "symbol_minigame_1"}}});
    // Matching is by whole, case-sensitive name: "Symbol_1" and "symbol_10" match nothing, and a
    // group's own name is not one of its members.
    const struct {
        std::string name;
        GroupSet expected;
    } cases[] = {
        {"symbol_1", {"red", "warm"}},
        {"symbol_2", {"warm"}},
        {"bonus_1", {"warm"}},
        {"symbol_minigame_1", {"cold"}},
        {"symbol_4", {}},
        {"Symbol_1", {}},
        {"symbol_10", {}},
        {"warm", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groups.GetGroupsOf(c.name), c.expected) << c.name;
    }
}

// used holds the groups already taken before the draw, count is how many codes the draw needs, and
// symbolCount is how many symbol codes exist.
struct DrawCase {
    const char* what;
    Groups groups;
    GroupSet used;
    int32_t count;
    int32_t symbolCount;
    bool expected;
};

// Each case fixes the answer for one layout. For example, with symbol_1 and symbol_2 in one group,
// four symbols allow at most three codes together, so a draw of four fails; a fifth symbol lets it
// complete.
TEST(ColourGroups, TellsWhetherEveryDrawCompletes) {
    const DrawCase cases[] = {
        {"no groups, enough symbols", {}, {}, 4, 4, true},
        {"no groups, one symbol short", {}, {}, 4, 3, false},
        {"no symbols", {}, {}, 1, 0, false},
        {"nothing to draw", {}, {}, 0, 0, true},
        {"a pair shares a group: three codes at most", {{"g", {"symbol_1", "symbol_2"}}}, {}, 4, 4, false},
        {"a pair shares a group, one symbol more", {{"g", {"symbol_1", "symbol_2"}}}, {}, 4, 5, true},
        {"the bonus's group takes two codes out",
         {{"g", {"bonus_1", "symbol_1", "symbol_2"}}},
         {"g"},
         4,
         5,
         false},
        {"the bonus's group takes two of six",
         {{"g", {"bonus_1", "symbol_1", "symbol_2"}}},
         {"g"},
         4,
         6,
         true},
        // 1-2-3 in a chain of pairs: taking 2 shuts out 1 and 3, taking 1 and 3 shuts out 2.
        {"a chain dead-ends when its middle is taken",
         {{"a", {"symbol_1", "symbol_2"}}, {"b", {"symbol_2", "symbol_3"}}},
         {},
         3,
         4,
         false},
        {"a chain with enough others",
         {{"a", {"symbol_1", "symbol_2"}}, {"b", {"symbol_2", "symbol_3"}}},
         {},
         3,
         5,
         true},
        // Two lone groups each give one code: 1 or 2, 3 or 4, and 5.
        {"lone groups count once",
         {{"a", {"symbol_1", "symbol_2"}}, {"b", {"symbol_3", "symbol_4"}}},
         {},
         3,
         5,
         true},
        {"lone groups count once, four wanted",
         {{"a", {"symbol_1", "symbol_2"}}, {"b", {"symbol_3", "symbol_4"}}},
         {},
         4,
         5,
         false},
        {"names beyond the symbols change nothing",
         {{"g", {"symbol_5", "symbol_6", "symbol_01"}}},
         {},
         4,
         4,
         true},
        {"the minigame's goal group",
         {{"g", {"symbol_minigame_1", "symbol_1", "symbol_2"}}},
         {"g"},
         3,
         4,
         false},
        {"two hundred symbols in one group", {{"g", {}}}, {}, 4, 200, true},
    };
    for (const DrawCase& c : cases) {
        // A fresh ColourGroups is built for each case, so no layout carries into the next.
        EXPECT_EQ(ColourGroups(c.groups).CanAlwaysDraw(c.used, c.count, c.symbolCount), c.expected) << c.what;
    }
}

TEST(ColourGroups, ManyCrossingGroupsAreCheckedExactly) {
    // Two hundred symbols, symbol k in the groups of k and k + 1: a draw of
    // four always completes, but not beside a used group of every second code.
    Groups groups;
    // Each symbol k lands in two groups, g_k and g_(k+1), so neighbouring symbols exclude each
    // other, and the groups run from g1 to g201.
    for (int32_t k = 1; k <= 200; ++k) {
        groups["g" + std::to_string(k)].push_back("symbol_" + std::to_string(k));
        groups["g" + std::to_string(k + 1)].push_back("symbol_" + std::to_string(k));
    }
    const ColourGroups crossing(groups);
    // Each pick blocks only itself and its two neighbours, so three picks rule out at most nine of
    // the 200 codes and a fourth always remains.
    EXPECT_TRUE(crossing.CanAlwaysDraw({}, 4, 200));
    GroupSet used;
    // Every symbol k sits in one odd-numbered group, since one of k and k + 1 is odd. Marking g1,
    // g3, …, g201 as used therefore blocks every code, and even a draw of one fails.
    for (int32_t k = 1; k <= 201; k += 2) {
        used.insert("g" + std::to_string(k));
    }
    EXPECT_FALSE(crossing.CanAlwaysDraw(used, 1, 200));
}

// The plain reference: every set of pairwise compatible codes smaller than
// count must leave a code to take.
bool CanAlwaysDrawByEnumeration(const ColourGroups& groups, const GroupSet& used, int32_t count,
                                int32_t symbolCount) {
    // of[i] holds the groups of code 100 + i, which is symbol_(i + 1).
    std::vector<GroupSet> of;
    for (int32_t i = 0; i < symbolCount; ++i) {
        of.push_back(groups.GetGroupsOf(ColourGroups::SymbolName(100 + i)));
    }
    const auto compatible = [](const GroupSet& a, const GroupSet& b) {
        return std::none_of(a.begin(), a.end(), [&b](const std::string& g) { return b.contains(g); });
    };
    // Each bit pattern is a candidate set of codes already drawn. 1u << symbolCount needs
    // symbolCount below 32, and the random test keeps it below 10.
    for (uint32_t subset = 0; subset < (1u << symbolCount); ++subset) {
        GroupSet taken = used;
        // Only sets with fewer than count members matter, because a full draw needs nothing more.
        // A set is reachable when each member's groups are disjoint from used and from the members
        // before it; because compatibility is symmetric, this does not depend on pick order.
        bool reachable = std::popcount(subset) < count;
        for (int32_t i = 0; i < symbolCount && reachable; ++i) {
            if ((subset >> i) & 1u) {
                reachable = compatible(of[static_cast<size_t>(i)], taken);
                taken.insert(of[static_cast<size_t>(i)].begin(), of[static_cast<size_t>(i)].end());
            }
        }
        if (!reachable) {
            continue;
        }
        bool takable = false;
        // A reachable set blocks the draw when no code outside it is disjoint from everything
        // taken. In the chain case (count 3, four symbols), the set {symbol_2, symbol_4} takes
        // groups a and b, which blocks symbol_1 and symbol_3, so the answer is false.
        for (int32_t i = 0; i < symbolCount && !takable; ++i) {
            takable = !((subset >> i) & 1u) && compatible(of[static_cast<size_t>(i)], taken);
        }
        if (!takable) {
            return false;
        }
    }
    return true;
}

TEST(ColourGroups, TheDrawCheckAgreesWithEnumeratingEveryDraw) {
    // The fixed seed makes every round reproducible.
    kol::RandomGenerator random(20240611);
    int agreedFalse = 0;
    for (int round = 0; round < 600; ++round) {
        Groups groups;
        // There are up to five groups of up to three names each, drawn from ten symbols and
        // bonus_1. Groups may therefore repeat a name or name symbols beyond symbolCount.
        const int groupCount = random.Next() % 6;
        for (int g = 0; g < groupCount; ++g) {
            std::vector<std::string>& names = groups["g" + std::to_string(g)];
            const int size = random.Next() % 4;
            for (int n = 0; n < size; ++n) {
                const int pick = random.Next() % 11;
                names.push_back(pick == 10 ? "bonus_1" : ColourGroups::SymbolName(100 + pick));
            }
        }
        const ColourGroups colourGroups(groups);
        // used is what the bonus occupies, as in a real draw.
        const GroupSet used = colourGroups.GetGroupsOf("bonus_1");
        const int32_t count = 1 + random.Next() % 4;
        const int32_t symbolCount = random.Next() % 10;
        // ASSERT stops at the first disagreement, and the streamed round, count and symbol count
        // locate it.
        const bool expected = CanAlwaysDrawByEnumeration(colourGroups, used, count, symbolCount);
        ASSERT_EQ(colourGroups.CanAlwaysDraw(used, count, symbolCount), expected)
            << "round " << round << ", count " << count << ", symbols " << symbolCount;
        agreedFalse += expected ? 0 : 1;
    }
    // Both answers occur often enough to mean something.
    EXPECT_GT(agreedFalse, 100);
    // These bounds make sure random layouts yield both answers; a change that pushes every round
    // one way fails here.
    EXPECT_LT(agreedFalse, 500);
}

TEST(ColourGroups, PicksFromTheEngineGeneratorRefusingRepeatsAndSharedGroups) {
    const ColourGroups groups(Groups{{"warm", {"symbol_1", "symbol_2"}}, {"bonus", {"bonus_1", "symbol_6"}}});
    // 0 → 100; 1 → 101 shares "warm"; 6 → 100 again; 5 → 105 shares the
    // bonus's group; 9 → 103; 2 → 102; 16 → 104.
    ScriptedRandom random({0, 1, 6, 5, 9, 2, 16});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    std::vector<SymbolCode> list = {400, 0, 0, 0, 0};
    // Codes are 100 + value modulo symbolCount: with six symbols, 9 gives 103 and 16 gives 104.
    // Entry 0 lies before the start index 1 and keeps its 400; entries 1 to 4 are filled.
    groups.PickSymbols(groups.GetGroupsOf("bonus_1"), list, 1, 5, 6);
    EXPECT_EQ(list, (std::vector<SymbolCode>{400, 100, 103, 102, 104}));
    // Each refused value still costs a draw, so seven values yield four codes.
    EXPECT_EQ(random.draws, 7u);
}

TEST(ColourGroups, AGeneratorThatNeverHelpsStillEndsTheDraw) {
    // The generator gives 0 for ever: after the bounded refusals the lowest
    // code that may be taken is taken.
    const ColourGroups groups(Groups{{"warm", {"symbol_2", "symbol_3"}}});
    ScriptedRandom random({0});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    std::vector<SymbolCode> list(4);
    // The first 0 gives 100, and every later 0 repeats it. The fallback then takes 101, which uses
    // warm, so 102 (symbol_3, also in warm) is passed over for 103 and then 104.
    groups.PickSymbols({}, list, 0, 4, 6);
    EXPECT_EQ(list, (std::vector<SymbolCode>{100, 101, 103, 104}));
    // Refusals are bounded, so a generator stuck on one value still ends in few draws.
    EXPECT_LT(random.draws, 1000u);
}

TEST(ColourGroups, ADrawThatCannotCompleteThrowsInsteadOfLooping) {
    const struct {
        const char* what;
        Groups groups;
        GroupSet used;
        int32_t symbolCount;
        const char* key;
    } cases[] = {
        {"every code shares the bonus's group",
         {{"g", {"bonus_1", "symbol_1", "symbol_2"}}},
         {"g"},
         2,
         "\"BallColorGroups\""},
        {"three symbols for four entries", {}, {}, 3, "\"BallColorGroups\""},
        {"no symbols", {}, {}, 0, "\"ResourceSymbolCount\""},
        {"codes that would reach the bonus symbols", {}, {}, 201, "\"ResourceSymbolCount\""},
    };
    // A symbolCount of 0 or 201 is rejected with "ResourceSymbolCount"; layouts that cannot fill
    // four entries name "BallColorGroups".
    for (const auto& c : cases) {
        kol::RandomGenerator random(7);
        const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
        std::vector<SymbolCode> list(4);
        const std::string message = kol::testing::ThrownMessage(
            [&] { ColourGroups(c.groups).PickSymbols(c.used, list, 0, 4, c.symbolCount); });
        // Only the quoted key is searched for, so the wording around it may change.
        EXPECT_NE(message.find(c.key), std::string::npos) << c.what << ": " << message;
    }
}

TEST(ColourGroups, DrawsThatTheCheckAcceptsAlwaysKeepTheRules) {
    const ColourGroups groups(Groups{{"warm", {"symbol_1", "symbol_2", "bonus_1"}},
                                     {"pale", {"symbol_3", "symbol_4"}},
                                     {"dark", {"symbol_4", "symbol_5"}}});
    // bonus_1 shares warm with symbol_1 and symbol_2, so codes 100 and 101 are excluded, and with
    // eight symbols every pick must lie in 102 to 107.
    const GroupSet used = groups.GetGroupsOf("bonus_1");
    ASSERT_TRUE(groups.CanAlwaysDraw(used, 4, 8));
    kol::RandomGenerator random(99);
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    for (int round = 0; round < 200; ++round) {
        std::vector<SymbolCode> list(4);
        groups.PickSymbols(used, list, 0, 4, 8);
        GroupSet taken = used;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_GE(list[i], 102) << round;
            ASSERT_LE(list[i], 107) << round;
            ASSERT_EQ(std::count(list.begin(), list.end(), list[i]), 1) << round;
            for (const std::string& group : groups.GetGroupsOf(ColourGroups::SymbolName(list[i]))) {
                // insert fails when a group is already taken, which catches a pick in the bonus's
                // group or two picks sharing pale or dark (symbol_4, code 103, sits in both).
                ASSERT_TRUE(taken.insert(group).second) << round << ": " << group;
            }
        }
    }
}

}  // namespace
}  // namespace Ombrion
