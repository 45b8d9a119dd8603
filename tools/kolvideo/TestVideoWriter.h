#pragma once

#include "tools/kolvideo/TestVideoRecipe.h"

namespace kolvideo {

// Encodes the recipe's pictures with libtheoraenc and its sound with
// libvorbisenc into one Ogg file, pages in time order after all headers. The
// same recipe gives the same bytes with the same libraries. Throws
// std::runtime_error when an encoder refuses the recipe or the file cannot be
// written.
void WriteTestVideo(const TestVideoRecipe& recipe);

}  // namespace kolvideo
