/*
 * Parses the build-up animation options and computes each cell's start windows and zigzag lift for
 * the field's build-up.
 */
#include "game/board/field/FieldBuildUpTiming.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

FieldBuildUpAnimationChoice FieldBuildUpAnimationChoice::Parse(const std::string& text) {
    FieldBuildUpAnimationChoice choice;
    const std::vector<std::string> pieces = kol::SplitString(text, ',');
    for (size_t index = 0; index < pieces.size(); ++index) {
        const std::string piece = kol::TrimBlanks(pieces[index]);
        if (index == 0) {
            choice.name = piece;
        }
        // Options are checked on every piece, the name included, so "nope" alone gives the name
        // "nope" and no effect track.
        choice.withoutEffect = choice.withoutEffect || piece == "nope";
        choice.fromCentre = choice.fromCentre || piece == "centerpos";
        choice.verticalZigzag = choice.verticalZigzag || piece == "vzigzag";
        choice.independent = choice.independent || piece == "independent";
    }
    return choice;
}

FieldBuildUpTiming FieldBuildUpTiming::Compute(float duration, const FieldBuildUpPercents& percents,
                                               float first, float second) {
    FieldBuildUpTiming timing;
    timing.firstEarliest = duration * percents.firstStart;
    // Example: duration 10, first end 0.5, second end 1, first 2 s, second 3 s give firstLatest =
    // min(max(0, 5 - 2), 10 - 2 - 3) = 3 and secondLatest = 7.
    timing.firstLatest = std::min(std::max(timing.firstEarliest, duration * percents.firstEnd - first),
                                  duration * percents.secondEnd - first - second);
    timing.secondLatest = duration * percents.secondEnd - second;
    timing.secondEarliest = std::min(duration * percents.secondStart, timing.secondLatest);
    return timing;
}

float VerticalZigzagLift(const CellPosition& cell, int32_t width, int32_t height) {
    const int32_t column = cell.y % 2 == 0 ? cell.x : width - cell.x;
    // Example: width 5, height 4 and cell (2, 3) give an odd row, column 3, spread (2 + 0) / 2 = 1
    // and a lift of 5.
    const float spread = static_cast<float>((column - 1) + (height - cell.y - 1) * (width - 2)) / 2.0f;
    return static_cast<float>(height) + spread;
}

}  // namespace Ombrion
