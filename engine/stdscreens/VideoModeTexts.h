#pragma once

#include <string>

#include "engine/platform/VideoMode.h"

namespace kol {

// How a display mode is named on the settings screens.
struct VideoModeTexts {
    // "1024x768".
    std::string resolution;
    // The nearest of the ratios n:3, n:9 and n:10, such as "4:3" or "16:10".
    std::string ratio;
};

// Both texts empty for an all-zero mode.
VideoModeTexts FormatVideoModeTexts(const VideoMode& mode);

// The resolution followed by the ratio in brackets, for a label that has no
// ratio text of its own: "1024x768  (4:3)".
std::string JoinVideoModeTexts(const VideoModeTexts& texts);

}  // namespace kol
