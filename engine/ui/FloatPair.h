#pragma once

#include <string>

#include "engine/core/base/Geometry.h"

namespace kol {

// "x,y": true only for exactly two parts that both read as numbers in the
// "C" locale; out is left alone otherwise.
bool ParseFloatPair(const std::string& text, FloatPoint& out);
// "x,y" read leniently: one part serves both, and an empty text or a part that
// is no number (in the "C" locale) gives the default. No anchor words and no
// graphics-set scaling.
FloatPoint ParseFloatPairOr(const std::string& text, float defaultValue);
// "x, y", each number written in the "C" locale.
std::string FloatPairToText(const FloatPoint& pair);

}  // namespace kol
