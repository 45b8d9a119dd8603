#pragma once

#include <string>

namespace kol {

struct FloatRange {
    float minimum = 0.0f;
    float maximum = 0.0f;
};

// "a-b" gives a and b; a single number gives it twice; an empty text gives the
// default twice. Parts after the second are ignored, and a part that is no
// number (in the "C" locale) gives the default. Since '-' separates, a range
// holds no negative number: "-5" is the default and 5.
FloatRange ParseRange(const std::string& text, float defaultValue);

}  // namespace kol
