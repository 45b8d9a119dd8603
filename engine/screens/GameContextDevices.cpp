/*
 * The engine run's devices pass each request on to a process-wide singleton: option checks and
 * renderers go to the renderer factory, and windows go to the desktop.
 */
#include "engine/screens/GameContextDevices.h"

#include <string>

#include "engine/platform/Desktop.h"
#include "engine/render/RendererFactory.h"

namespace kol {

std::set<int> DesktopDevices::CheckRendererOptions(const std::set<int>& requested) {
    return RendererFactory::GetInstance()->CheckOpenGLOption(requested);
}

RefCounterPtr<Window> DesktopDevices::CreateWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                                   bool cooperative, host::win::WindowGraphics graphics) {
    return Desktop::GetInstance()->CreateNewWindow(&monitor, mode, fullScreen, cooperative, std::string(),
                                                   graphics);
}

RefCounterPtr<Renderer> DesktopDevices::CreateRenderer(const RefCounterPtr<Window>& window,
                                                       const std::set<int>& options) {
    RefCounterPtr<Renderer> renderer;
    // If the factory leaves the out-parameter unset, the default-constructed null pointer is what
    // the caller gets back.
    RendererFactory::GetInstance()->CreateRenderer(window, options, renderer);
    return renderer;
}

}  // namespace kol
