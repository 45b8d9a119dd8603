#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "tools/kolart/ArtImage.h"

namespace kol::impl {

// Writes the image as an 8-bit RGBA PNG. The bytes depend only on the pixels:
// fixed compression settings, no time stamp. Throws when the file cannot be written.
void WritePng(const ArtImage& image, const std::string& path);

// Reads a PNG as RGBA. Throws when the file is missing or not an image.
ArtImage ReadPng(const std::string& path);

// The width and height a PNG's header gives. Throws when the file is missing or not an image.
IntSize ReadPngSize(const std::string& path);

}  // namespace kol::impl
