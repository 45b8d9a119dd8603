#pragma once

#include <cmath>
#include <cstdint>

namespace host::d3d8 {

// std::llround without the library call for the values the rasterizer meets on every
// span: the nearest integer, halves away from zero. Values from 2^52 up hold no fraction
// and, like those outside the 64-bit range and NaN, go to the library.
inline std::int64_t RoundHalfAwayFromZero(double value) {
    constexpr double kWholeFrom = 4503599627370496.0;  // 2^52
    if (!(std::fabs(value) < kWholeFrom)) {
        return std::llround(value);
    }
    const auto whole = static_cast<std::int64_t>(value);     // toward zero
    const double rest = value - static_cast<double>(whole);  // exact: the fraction's bits
    return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

}  // namespace host::d3d8
