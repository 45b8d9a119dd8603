#pragma once

#include <string>

#include "tools/kolart/ArtImage.h"

namespace kol::impl {

// Renders an SVG recipe with librsvg and cairo. The image is the recipe's own
// width and height in pixels times the scale, rounded up. Throws for a file
// that cannot be read or drawn, or one without a size.
ArtImage RenderSvg(const std::string& path, double scale);

}  // namespace kol::impl
