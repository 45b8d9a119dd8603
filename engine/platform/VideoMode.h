#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kol {

// A display or window mode: size in pixels and colour depth.
struct VideoMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t colorBits = 0;

    friend bool operator==(const VideoMode&, const VideoMode&) = default;
};

// "1024x768x32".
std::string FormatVideoMode(const VideoMode& mode);
// The modes' texts joined by ", "; empty for no modes.
std::string FormatVideoModeList(const std::vector<VideoMode>& modes);

}  // namespace kol
