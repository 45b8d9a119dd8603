/*
 * Reads and writes comma-separated pairs of numbers with the shared string utilities: one strict
 * reader, one lenient reader and one writer.
 */
#include "engine/ui/FloatPair.h"

#include <vector>

#include "engine/core/base/StringUtils.h"

namespace kol {

bool ParseFloatPair(const std::string& text, FloatPoint& out) {
    const std::vector<std::string> parts = SplitString(text, ',');
    // Parsed into a local, so a good first number followed by a bad second one still leaves out
    // unchanged.
    FloatPoint pair;
    if (parts.size() != 2 || !StringToFloat(parts[0], pair.x) || !StringToFloat(parts[1], pair.y)) {
        return false;
    }
    out = pair;
    return true;
}

FloatPoint ParseFloatPairOr(const std::string& text, float defaultValue) {
    const std::vector<std::string> parts = SplitString(text, ',');
    if (parts.empty()) {
        return {defaultValue, defaultValue};
    }
    const auto readOr = [defaultValue](const std::string& part) {
        // Starts from the default for each part, so a failed read never leaks a partly written
        // value.
        float value = defaultValue;
        return StringToFloat(part, value) ? value : defaultValue;
    };
    const float x = readOr(parts[0]);
    // With one part, e.g. "2", x is used twice and gives (2, 2); any part after the second is
    // ignored.
    return {x, parts.size() >= 2 ? readOr(parts[1]) : x};
}

std::string FloatPairToText(const FloatPoint& pair) {
    return FloatToString(pair.x) + ", " + FloatToString(pair.y);
}

}  // namespace kol
