#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

// The parts with one fault planted by the change.
template <typename Parts, typename Change>
Parts Planted(Parts parts, Change change) {
    change(parts);
    return parts;
}

// Takes the name out of the list, where it must stand.
inline void RemoveName(std::vector<std::string>& names, const std::string& name) {
    const auto kept = std::remove(names.begin(), names.end(), name);
    ASSERT_NE(kept, names.end()) << name;
    names.erase(kept, names.end());
}

}  // namespace kol::impl
