#pragma once

#include <optional>
#include <vector>

namespace host::particles {

// Places rectangles into a fixed area row by row: each shelf is as high as the
// first rectangle that opened it, and a rectangle goes onto the lowest shelf it
// fits, or opens a new shelf under the last one. Rectangles keep the spacing
// between each other (not to the area's edges). Space is never given back.
class ShelfPacker {
public:
    struct Place {
        int x = 0;
        int y = 0;
    };

    ShelfPacker(int width, int height, int spacing);

    // The top-left corner for a width x height rectangle, or none when it fits nowhere.
    std::optional<Place> Insert(int width, int height);
    bool IsEmpty() const { return shelves_.empty(); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;  // includes the spacing after the last rectangle
    };

    int width_;
    int height_;
    int spacing_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
};

}  // namespace host::particles
