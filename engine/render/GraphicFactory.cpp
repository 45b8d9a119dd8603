#include "engine/render/GraphicFactory.h"

#include "engine/platform/Window.h"

namespace kol {

// Reads the window's current video mode and returns its width and height as a size.
IntSize GraphicFactory::GetVideoModeSize(const Window& window) {
    const VideoMode mode = window.GetVideoMode();
    return {mode.width, mode.height};
}

}  // namespace kol
