#include "engine/screens/GameContextDevices.h"

#include "engine/platform/WindowModeController.h"
#include "engine/render/RendererFactory.h"

namespace kol {

RefCounterPtr<Window> DesktopDevices::CreateWindow(Monitor& monitor, const VideoMode& mode, bool fullScreen,
                                                   bool cooperative) {
    return WindowModeController::CreateDesktopWindow(monitor, mode, fullScreen, cooperative);
}

RefCounterPtr<Renderer> DesktopDevices::CreateRenderer(const RefCounterPtr<Window>& window,
                                                       const std::set<int>& options) {
    RefCounterPtr<Renderer> renderer;
    RendererFactory::GetInstance()->CreateRenderer(window, options, renderer);
    return renderer;
}

}  // namespace kol
