#include "engine/ui/FloatPair.h"

#include <vector>

#include "engine/core/base/StringUtils.h"

namespace kol {

bool ParseFloatPair(const std::string& text, FloatPoint& out) {
    const std::vector<std::string> parts = SplitString(text, ',');
    FloatPoint pair;
    if (parts.size() != 2 || !StringToFloat(parts[0], pair.x) || !StringToFloat(parts[1], pair.y)) {
        return false;
    }
    out = pair;
    return true;
}

std::string FloatPairToText(const FloatPoint& pair) {
    return FloatToString(pair.x) + ", " + FloatToString(pair.y);
}

}  // namespace kol
