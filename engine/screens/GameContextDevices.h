#pragma once

#include <set>

#include "engine/core/base/RefCounter.h"
#include "engine/platform/Monitor.h"
#include "engine/platform/VideoMode.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "host/win/Types.h"

namespace kol {

// Where a game context's window and renderer come from. The engine run's
// context takes the desktop's window and the renderer factory's renderer;
// tests hand in a window without a display and a renderer of their choice.
// Everything else the context builds the same way for both.
class GameContextDevices {
public:
    virtual ~GameContextDevices() = default;

    // The renderer options (RendererOption codes) the window and the renderer are made
    // for, from those the settings request: the engine run's leave OpenGL out where it
    // would run on a software rasteriser. All of them by default.
    virtual std::set<int> CheckRendererOptions(const std::set<int>& requested) { return requested; }

    // The game's window on the monitor in the mode, for the graphics of the renderer that
    // will draw into it; the window-mode controller asks, and asks again for a window when
    // a full-screen one failed.
    virtual RefCounterPtr<Window> CreateWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                               bool cooperative, host::win::WindowGraphics graphics) = 0;
    // The window's renderer for the requested options (RendererOption codes).
    virtual RefCounterPtr<Renderer> CreateRenderer(const RefCounterPtr<Window>& window,
                                                   const std::set<int>& options) = 0;
};

// The engine run's devices: a window of the desktop, a renderer of the
// renderer factory (OpenGL when asked for, possible and not on a software
// rasteriser, else Direct3D 8).
class DesktopDevices : public GameContextDevices {
public:
    std::set<int> CheckRendererOptions(const std::set<int>& requested) override;
    RefCounterPtr<Window> CreateWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                       bool cooperative, host::win::WindowGraphics graphics) override;
    RefCounterPtr<Renderer> CreateRenderer(const RefCounterPtr<Window>& window,
                                           const std::set<int>& options) override;
};

}  // namespace kol
