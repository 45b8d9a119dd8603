#pragma once

#include <cstdint>

namespace Ombrion {

// A two-dimensional yes/no image whose outlines can be traced. Pixels are
// addressed by column x and row y, y growing downward.
class ContouredImage {
public:
    virtual ~ContouredImage() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual bool IsSet(int32_t x, int32_t y) const = 0;
};

}  // namespace Ombrion
