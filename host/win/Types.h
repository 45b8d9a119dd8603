#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"

namespace host::win {

// Handles are small numbers; the zero value means "none".
enum class WindowHandle : std::uint32_t {};
enum class MonitorHandle : std::uint32_t {};
enum class CursorHandle : std::uint32_t {};

inline constexpr WindowHandle kNoWindow{};
inline constexpr MonitorHandle kNoMonitor{};
inline constexpr CursorHandle kNoCursor{};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

// Rectangles are the engine's kol::IntRect; right and bottom are exclusive.
inline bool IsPointInRect(const Point& point, const kol::IntRect& rect) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct MonitorInfo {
    kol::IntRect monitor;  // on the virtual screen
    kol::IntRect work;     // the monitor less the desktop's panels
    bool primary = false;
    std::string device;  // the monitor's name, unique among the monitors
};

// The two kinds of top-level window the engine makes, and the child windows of a host program.
enum class WindowStyle {
    // Caption, system menu, minimise and maximise boxes; no sizing border.
    Captioned,
    // No frame; covers the whole monitor that holds it, in the monitor's own display mode.
    FullScreen,
    // A part of another window of the process (CreateChildWindow), with no platform window of its own.
    Child,
};

// What draws into a top-level window. Only an OpenGL window loads the system's OpenGL driver.
enum class WindowGraphics {
    // An OpenGL context (host/gl) draws into it, where the system offers OpenGL.
    OpenGL,
    // Frames drawn in memory are shown over it (PresentFrame).
    Frames,
};

struct Message {
    WindowHandle window = kNoWindow;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

// A picture to show over a window's client area: rows of 32-bit pixels whose bytes
// lie in memory as blue, green, red and an unused fourth byte.
struct PixelFrame {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
};

// WM_NCCREATE's lParam points at this record.
struct CreateParams {
    void* param = nullptr;
};

// WM_WINDOWPOSCHANGED's lParam points at this record: the new window rectangle as position and size.
struct WindowPos {
    WindowHandle window = kNoWindow;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t flags = 0;
};

using WindowProc = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace host::win
