#include "game/rules/IntList.h"

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

std::string JoinIntList(const std::vector<int32_t>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += kol::IntToString(values[i]);
    }
    return text;
}

std::vector<int32_t> ParseIntList(int32_t fallback, const std::string& text) {
    std::vector<int32_t> values;
    for (const std::string& piece : kol::SplitString(text, ',')) {
        values.push_back(kol::StringToIntOr(piece, fallback));
    }
    return values;
}

std::vector<int32_t> CopyFirstThreeValues(const std::vector<int32_t>& values) {
    const size_t count = values.size() < 3 ? values.size() : 3;
    return std::vector<int32_t>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace Ombrion
