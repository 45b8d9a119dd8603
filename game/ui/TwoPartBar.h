#pragma once

#include "engine/ui/TSpriteBase.h"

namespace Ombrion {

// A bar of two images of the same size laid over each other, the second drawn
// over the first, both filling along the direction (kol::kFillLeftRight ...
// kol::kFillBottomTop). The bar is filled to the share fill of its length;
// part of whole is the share that the second image shows, and the rest of the
// fill, up to its end, shows the first. The two meet on one pixel edge: the
// second image shows the bar's pixels less those of the first part.
void SetTwoPartBar(kol::TSpriteBase& first, kol::TSpriteBase& second, int direction, float fill, float part,
                   float whole);

}  // namespace Ombrion
