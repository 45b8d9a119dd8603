/*
 * Places each rectangle on the shortest open shelf with the height and remaining width for it,
 * else opens a new shelf at nextShelfY_. Shelves only grow wider and new ones only go lower, so a
 * failed insert changes nothing.
 */
#include "host/particles/ShelfPacker.h"

#include <algorithm>

namespace host::particles {

ShelfPacker::ShelfPacker(int width, int height, int spacing)
    : width_(width), height_(height), spacing_(std::max(0, spacing)) {}

std::optional<ShelfPacker::Place> ShelfPacker::Insert(int width, int height) {
    // Non-positive sizes and sizes larger than the area are refused at once.
    if (width <= 0 || height <= 0 || width > width_ || height > height_) {
        return std::nullopt;
    }
    // The lowest shelf that holds the rectangle wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= height && shelf.usedWidth + width <= width_ &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        if (nextShelfY_ + height > height_) {
            return std::nullopt;
        }
        shelves_.push_back(Shelf{nextShelfY_, height, 0});
        // Spacing goes below each shelf too: a first 10-high shelf with spacing 2 puts the next
        // shelf at y 12.
        nextShelfY_ += height + spacing_;
        best = &shelves_.back();
    }
    const Place place{best->usedWidth, best->y};
    best->usedWidth += width + spacing_;
    return place;
}

}  // namespace host::particles
