/*
 * Reads the match rules' joker thresholds and appends a failure for each of two conditions, naming
 * the JokerCombo key at fault and its value.
 */
#include "tools/koldatacheck/JokerThresholdCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/base/StringUtils.h"
#include "game/rules/MatchLogicTuning.h"

namespace kol::impl {

namespace {

constexpr const char kJokerCombo[] = "project/Game/JokerCombo";
// The cells of the shortest line the rules remove.
constexpr int32_t kShortestLine = 3;

std::string KeyOf(const char* name) {
    return std::string(kJokerCombo) + "/" + name;
}

}  // namespace

void CheckJokerThresholds(GameDataFailures& failures) {
    const Ombrion::MatchLogicTuning tuning = Ombrion::ReadMatchLogicTuning();
    const int32_t lower = std::min(tuning.jokerThreshold1, tuning.jokerThreshold2);
    // A threshold at or below 3 means every plain line of three already earns a joker; thresholds
    // 3 and 5 give lower 3 and a failure on Joker1.
    if (lower <= kShortestLine) {
        // On a tie the failure names Joker1.
        const bool first = tuning.jokerThreshold1 <= tuning.jokerThreshold2;
        failures.push_back({GameDataRule::JokerForEveryLine, KeyOf(first ? "Joker1" : "Joker2"),
                            "is " + IntToString(lower)});
    }
    if (tuning.jokerThreshold2 <= tuning.jokerThreshold1) {
        failures.push_back({GameDataRule::BombJokerNeverEarned, KeyOf("Joker2"),
                            "is " + IntToString(tuning.jokerThreshold2) + ", \"Joker1\" " +
                                IntToString(tuning.jokerThreshold1)});
    }
}

}  // namespace kol::impl
