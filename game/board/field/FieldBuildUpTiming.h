#pragma once

#include <cstdint>
#include <string>

#include "game/rules/CellPosition.h"

namespace Ombrion {

// One of the build-up's two animation lists ("FirstAnimation",
// "SecondAnimation"): the timeline animation's name, then options, separated
// by commas.
struct FieldBuildUpAnimationChoice {
    std::string name;
    // "nope": the animation gets no effect track.
    bool withoutEffect = false;
    // "centerpos": the graphic starts at the middle of the field.
    bool fromCentre = false;
    // "vzigzag": the graphic drops from above the field, row by row from the bottom.
    bool verticalZigzag = false;
    // "independent": the second animation need not wait for the first.
    bool independent = false;

    // Pieces are trimmed of blanks; the first one is the name, unknown options are ignored.
    static FieldBuildUpAnimationChoice Parse(const std::string& text);
};

// The fractions of the build-up's duration that bound its two animations.
struct FieldBuildUpPercents {
    float firstStart = 0.0f;
    float firstEnd = 1.0f;
    float secondStart = 0.0f;
    float secondEnd = 1.0f;
};

// When a cell's two animations may start, in seconds of the build-up: each
// starts somewhere between its earliest and latest start, so that the first
// ends by the first end percent and both end by the second end percent.
struct FieldBuildUpTiming {
    float firstEarliest = 0.0f;
    float firstLatest = 0.0f;
    float secondEarliest = 0.0f;
    float secondLatest = 0.0f;

    // duration is the build-up's; first and second are the two animations'
    // durations (0 for a missing one).
    static FieldBuildUpTiming Compute(float duration, const FieldBuildUpPercents& percents, float first,
                                      float second);

    // The starts at the fractions (0 to 1) of their spans.
    float FirstStart(float fraction) const {
        return firstEarliest + (firstLatest - firstEarliest) * fraction;
    }
    float SecondStart(float fraction) const {
        return secondEarliest + (secondLatest - secondEarliest) * fraction;
    }
};

// How many cells above its place a cell of a board width x height starts
// in the vertical zigzag: the bottom row first, each row in the other
// direction from the one below it.
float VerticalZigzagLift(const CellPosition& cell, int32_t width, int32_t height);

}  // namespace Ombrion
