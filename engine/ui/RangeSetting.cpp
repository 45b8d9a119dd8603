/*
 * Reads a number range from text split on '-', falling back to the default for a part that is
 * missing or cannot be read.
 */
#include "engine/ui/RangeSetting.h"

#include <vector>

#include "engine/core/base/StringUtils.h"

namespace kol {

namespace {

float NumberOr(const std::string& text, float defaultValue) {
    float value = defaultValue;
    return StringToFloat(text, value) ? value : defaultValue;
}

}  // namespace

FloatRange ParseRange(const std::string& text, float defaultValue) {
    const std::vector<std::string> parts = SplitString(text, '-');
    if (parts.empty()) {
        return {defaultValue, defaultValue};
    }
    const float minimum = NumberOr(parts[0], defaultValue);
    // Example: "2-x" with default 1 gives 2, 1, and "3" gives 3, 3.
    return {minimum, parts.size() == 1 ? minimum : NumberOr(parts[1], defaultValue)};
}

}  // namespace kol
