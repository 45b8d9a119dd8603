#pragma once

#include <string>

namespace host::win::testing {

// Covers the middle of the X window (its id as xdotool gives it) with another window for a moment. When the
// cover goes, the server asks the window to paint again what it showed there. False when there is no such
// window.
bool CoverXWindowForAMoment(const std::string& windowId);

}  // namespace host::win::testing
