#pragma once

#include <cstdint>

namespace Ombrion {

// What the field drawer's sort asks of the drawers of its two sorted layers.
// Border drawers come first in layer 1, by the rotation of their image; tile
// drawers come first in layer 2, by their tile level, so that higher stacks
// are drawn over lower ones. Drawers without the key follow them.

class BorderSortKey {
public:
    // Degrees.
    virtual float GetBorderRotation() const = 0;

protected:
    ~BorderSortKey() = default;
};

class TileSortKey {
public:
    virtual int32_t GetTileLevel() const = 0;

protected:
    ~TileSortKey() = default;
};

}  // namespace Ombrion
