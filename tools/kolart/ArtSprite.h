#pragma once

#include <string>

#include "tools/kolart/ArtImage.h"

namespace kol::impl {

// One rendered recipe: its name (the file name without ".svg") and its pixels.
struct ArtSprite {
    std::string name;
    ArtImage image;
};

// The text with the five characters that XML reserves written as entities.
std::string EscapeXml(const std::string& text);

}  // namespace kol::impl
