/*
 * Converts lists of integers to and from comma-separated text with the engine's string helpers,
 * and cuts a list down to its first three values.
 */
#include "game/rules/IntList.h"

#include <algorithm>
#include <iterator>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

std::string JoinIntList(const std::vector<int32_t>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    std::ranges::transform(values, std::back_inserter(texts), kol::IntToString);
    return kol::JoinStrings(texts, ",");
}

std::vector<int32_t> ParseIntList(int32_t fallback, const std::string& text) {
    std::vector<int32_t> values;
    for (const std::string& piece : kol::SplitString(text, ',')) {
        // Each piece is parsed on its own, so a bad piece becomes the fallback and its neighbours
        // still read normally.
        values.push_back(kol::StringToIntOr(piece, fallback));
    }
    return values;
}

std::vector<int32_t> CopyFirstThreeValues(const std::vector<int32_t>& values) {
    // Clamping the count keeps the end iterator inside a shorter list.
    const size_t count = values.size() < 3 ? values.size() : 3;
    return std::vector<int32_t>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace Ombrion
