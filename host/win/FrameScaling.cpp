/*
 * Scales by nearest pixels with one 16.16 step per axis. SourceOf picks the frame pixel for a
 * place pixel, and FirstShowing inverts it to turn frame edges into place edges. Copy fills a
 * place rectangle row by row with 4-byte pixels. Because ToPlace and Copy share the same steps,
 * copying the rectangle ToPlace gives matches what scaling the whole frame would show there.
 */
#include "host/win/FrameScaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace host::win {

// Example: a 320-pixel-wide frame in a 640-pixel-wide place gives a step of 32768, half a frame
// pixel per place pixel.
FrameScaling::FrameScaling(int frameWidth, int frameHeight, int placeWidth, int placeHeight)
    : x_{(static_cast<std::uint64_t>(frameWidth) << 16) / static_cast<std::uint64_t>(placeWidth)},
      y_{(static_cast<std::uint64_t>(frameHeight) << 16) / static_cast<std::uint64_t>(placeHeight)},
      placeWidth_(placeWidth),
      placeHeight_(placeHeight) {}

int FrameScaling::Axis::SourceOf(int placed) const {
    // With a step of 32768, place pixels 0 and 1 read frame pixel 0, and place pixel 2 reads frame
    // pixel 1, since 16384 + 65536 = 81920 and 81920 >> 16 = 1.
    return static_cast<int>((step / 2 + static_cast<std::uint64_t>(placed) * step) >> 16);
}

// The first pixel of the place whose source is the given one or later: the walk is steady.
int FrameScaling::Axis::FirstShowing(int source, int placeSize) const {
    const std::int64_t reached = static_cast<std::int64_t>(source) << 16;
    const auto half = static_cast<std::int64_t>(step / 2);
    const auto whole = static_cast<std::int64_t>(step);
    // Divides rounding up. For source 1 and step 32768, (65536 - 16384) / 32768 = 1.5 becomes 2,
    // the first place pixel that SourceOf maps to 1. Sources at or below half a step start at 0,
    // and results are clamped to the place size.
    const std::int64_t first = reached <= half ? 0 : (reached - half + whole - 1) / whole;
    return static_cast<int>(std::min<std::int64_t>(first, placeSize));
}

kol::IntRect FrameScaling::ToPlace(const kol::IntRect& frameRect) const {
    return {x_.FirstShowing(frameRect.left, placeWidth_), y_.FirstShowing(frameRect.top, placeHeight_),
            x_.FirstShowing(frameRect.right, placeWidth_), y_.FirstShowing(frameRect.bottom, placeHeight_)};
}

void FrameScaling::Copy(const PixelFrame& frame, const kol::IntRect& placeRect, std::uint8_t* place,
                        int placePitch) const {
    for (int row = placeRect.top; row < placeRect.bottom; ++row) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(
            frame.pixels + static_cast<std::ptrdiff_t>(y_.SourceOf(row)) * frame.pitch);
        auto* target =
            reinterpret_cast<std::uint32_t*>(place + static_cast<std::ptrdiff_t>(row) * placePitch);
        for (int column = placeRect.left; column < placeRect.right; ++column) {
            // Columns index whole 4-byte pixels; only the row offsets use the byte pitches.
            target[column] = source[x_.SourceOf(column)];
        }
    }
}

}  // namespace host::win
