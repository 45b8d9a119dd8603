#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// A failure as "<where>: <rule>", the way the checker prints it without the detail.
inline std::string Summary(GameDataRule rule, const std::string& where) {
    return where + ": " + DescribeRule(rule);
}

inline std::vector<std::string> Summarise(const GameDataFailures& failures) {
    std::vector<std::string> lines;
    for (const GameDataFailure& failure : failures) {
        lines.push_back(Summary(failure.rule, failure.where));
    }
    return lines;
}

}  // namespace kol::impl
