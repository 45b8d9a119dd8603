#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::win::testing {

// A picture in the X window dump format of xwd, read as 24-bit colours (0xRRGGBB).
class XwdImage {
public:
    // A dump of the whole X screen; none when xwd fails or writes something else.
    static std::optional<XwdImage> CaptureScreen();
    // A dump of the window's contents, the window named by its X id as xdotool gives it.
    static std::optional<XwdImage> CaptureWindow(const std::string& windowId);
    // Reads a dump of 8 bits per colour in 24 or 32 bits per pixel; none for anything else.
    static std::optional<XwdImage> Parse(const std::string& data);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

private:
    static std::optional<XwdImage> Capture(const std::vector<std::string>& command);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace host::win::testing
