#pragma once

#include <cstdint>

#include "engine/core/base/Geometry.h"
#include "host/win/Types.h"

namespace host::win {

// A frame of 4-byte pixels scaled into a place of another size by nearest pixels, with the
// 16.16 fixed-point walk of SDL's scaled blit: a pixel of the place shows the frame's pixel
// that the walk from half a step reaches, so a rectangle scaled alone shows what scaling
// the whole frame shows there.
class FrameScaling {
public:
    // The place's size in pixels; both sizes are positive.
    FrameScaling(int frameWidth, int frameHeight, int placeWidth, int placeHeight);

    // The pixels of the place (from its top left corner) that show a pixel of the frame's rectangle.
    kol::IntRect ToPlace(const kol::IntRect& frameRect) const;
    // Copies the pixels of the place's rectangle from the frame into the place, whose first
    // pixel and pitch in bytes are given.
    void Copy(const PixelFrame& frame, const kol::IntRect& placeRect, std::uint8_t* place,
              int placePitch) const;

private:
    struct Axis {
        std::uint64_t step = 0;  // in frame pixels, 16.16 fixed point

        int SourceOf(int placed) const;
        int FirstShowing(int source, int placeSize) const;
    };

    Axis x_;
    Axis y_;
    int placeWidth_;
    int placeHeight_;
};

}  // namespace host::win
