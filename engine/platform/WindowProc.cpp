/*
 * Routes every system message for engine windows to the WindowMessageHandler passed as the
 * creation parameter. At WM_NCCREATE the handler gets its handle and is stored in the window's
 * user data, where each later message finds it; a window without a handler gets the default
 * procedure. Once WM_NCDESTROY is handled, the handle and the user data are cleared, so no later
 * message reaches the handler.
 */
#include "engine/platform/WindowProc.h"

#include "engine/platform/WindowMessageHandler.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol::impl {

host::win::LResult WindowProc(host::win::WindowHandle window, std::uint32_t message, host::win::WParam wParam,
                              host::win::LParam lParam) {
    WindowMessageHandler* handler = nullptr;
    if (message == host::win::WM_NCCREATE) {
        const auto* params = reinterpret_cast<const host::win::CreateParams*>(lParam);
        handler = static_cast<WindowMessageHandler*>(params->param);
        if (handler != nullptr) {
            handler->SetHandle(window);
            host::win::SetWindowUserData(window, handler);
        }
    } else {
        handler = static_cast<WindowMessageHandler*>(host::win::GetWindowUserData(window));
    }
    if (handler == nullptr) {
        return host::win::DefWindowProc(window, message, wParam, lParam);
    }
    WindowMessage record{window, message, wParam, lParam, 0};
    const bool handled = handler->HandleMessage(record);
    if (message == host::win::WM_NCDESTROY) {
        handler->SetHandle(host::win::kNoWindow);
        host::win::SetWindowUserData(window, nullptr);
    }
    return handled ? record.result : host::win::DefWindowProc(window, message, wParam, lParam);
}

}  // namespace kol::impl
