/*
 * Bridges the engine's message loop to the host's window-message calls: one blocking fetch and
 * dispatch, a loop that drains the queue, and a wake-up that posts a message to no window.
 */
#include "engine/platform/MessagePump.h"

#include "host/win/MessagePump.h"
#include "host/win/Messages.h"

namespace kol {

void PumpMessages(bool waitAllowed, bool wait) {
    host::win::Message message;
    if (waitAllowed && wait) {
        // A result of zero or below dispatches nothing, and the wait ends either way.
        if (host::win::GetMessage(message) > 0) {
            host::win::DispatchMessage(message);
        }
        return;
    }
    while (host::win::PeekMessage(message)) {
        if (message.message == host::win::WM_QUIT) {
            return;
        }
        host::win::DispatchMessage(message);
    }
}

void WakeMessageWait() {
    host::win::PostMessage(host::win::kNoWindow, host::win::WM_NULL, 0, 0);
}

}  // namespace kol
