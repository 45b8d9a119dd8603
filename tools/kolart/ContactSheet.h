#pragma once

#include <string>
#include <vector>

#include "tools/kolart/ArtSprite.h"

namespace kol::impl {

// One picture of the whole art set for people to look at: every image on a
// checkerboard (so that transparency shows), shrunk by a whole factor when it
// is larger than its cell, with its name below it; then each font strip, cut
// into lines of the sheet's width, under its name.
ArtImage BuildContactSheet(const std::vector<ArtSprite>& images, const std::vector<ArtSprite>& fontStrips,
                           const std::string& labelFontFile);

}  // namespace kol::impl
