#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"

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

// Where the picture of a mode shows in a client area of another size (a
// full-screen window over a monitor whose own mode differs): the largest
// rectangle of the mode's shape, centred, its edges rounded to whole pixels,
// so that round shapes stay round; bars fill the rest. The whole client area
// for an empty mode.
IntRect PlaceModePicture(const IntSize& mode, const IntSize& client);

// Reads "<integer><any one character><integer>" such as "800x1280"; false for
// an empty text, a text that does not read so, or a zero number.
bool ParseSizePair(const std::string& text, int32_t& first, int32_t& second);
// Reads a mode text such as "1024x768x32": three integers, each two parted by
// any one character. False unless all three read and are above zero; the text
// may come from a player's file.
bool ParseVideoMode(const std::string& text, VideoMode& mode);

}  // namespace kol
