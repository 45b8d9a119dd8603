#pragma once

#include <vector>

namespace host::win::testing {

// The cursor the X server of DISPLAY shows at the pointer, as its width,
// its height and its pixels; empty when the server cannot tell.
std::vector<unsigned long> ReadShownCursorImage();

}  // namespace host::win::testing
