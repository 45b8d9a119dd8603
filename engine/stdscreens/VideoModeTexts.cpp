/*
 * Names a display mode by its resolution and by the nearest simple aspect ratio with denominator
 * 3, 9 or 10.
 */
#include "engine/stdscreens/VideoModeTexts.h"

#include <cmath>

namespace kol {

VideoModeTexts FormatVideoModeTexts(const VideoMode& mode) {
    if (mode.width == 0 && mode.height == 0 && mode.colorBits == 0) {
        return {};
    }
    // Among equally near ratios the earlier denominator wins.
    constexpr int kDenominators[] = {3, 9, 10};
    int bestNumerator = 0;
    int bestDenominator = 0;
    float bestDistance = INFINITY;
    for (const int denominator : kDenominators) {
        // Example: 1280x800 gives quotients 4.8, 14.4 and 16, at distances 0.2, 0.4 and 0 from
        // their rounding, so the result is "16:10".
        const float quotient = static_cast<float>(denominator) * static_cast<float>(mode.width) /
                               static_cast<float>(mode.height);
        // Rounds half up: a quotient of 4.5 becomes 5.
        const float numerator = std::floor(quotient + 0.5f);
        const float distance = std::fabs(numerator - quotient);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestNumerator = static_cast<int>(numerator);
            bestDenominator = denominator;
        }
    }
    return {std::to_string(mode.width) + "x" + std::to_string(mode.height),
            std::to_string(bestNumerator) + ":" + std::to_string(bestDenominator)};
}

std::string JoinVideoModeTexts(const VideoModeTexts& texts) {
    return texts.resolution + "  (" + texts.ratio + ")";
}

}  // namespace kol
