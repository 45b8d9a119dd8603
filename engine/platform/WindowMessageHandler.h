#pragma once

#include <cstdint>

#include "host/win/Types.h"

namespace kol::impl {

// One message for a window, as its handler sees it.
struct WindowMessage {
    host::win::WindowHandle window = host::win::kNoWindow;
    std::uint32_t message = 0;
    host::win::WParam wParam = 0;
    host::win::LParam lParam = 0;
    // Answered to the system when the handler handles the message.
    host::win::LResult result = 0;
};

// The object behind a system window, reached through the window's user data.
class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;

    // The system window's handle once it exists; none after it is destroyed.
    virtual void SetHandle(host::win::WindowHandle window) = 0;
    // True when the message is handled and its result goes back to the system; false
    // leaves it to the default window procedure.
    virtual bool HandleMessage(WindowMessage& message) = 0;
};

}  // namespace kol::impl
