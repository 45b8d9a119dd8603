#pragma once

#include <cstdint>

#include "host/win/Types.h"

namespace host::win {

// Removes the calling thread's next posted message. Sent messages met on the way are
// handed to their window procedures; with nothing else queued, a window that needs
// painting yields WM_PAINT. On the driver's thread the platform's events are pumped first.
bool PeekMessage(Message& message);
// Waits for the next posted message: answers 0 for WM_QUIT, 1 for any other, -1 when no driver runs.
int GetMessage(Message& message);
// Calls the window procedure of the message's window; 0 for a thread message or a gone window.
LResult DispatchMessage(const Message& message);

// Posts to the window's thread; a message for kNoWindow goes to the calling thread's queue.
bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
// Calls the window procedure at once; 0 for a gone window or a window of another thread.
LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

// The mouse buttons held (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON) as of the last mouse
// message the calling thread read from its queue.
unsigned GetMouseButtonState();

}  // namespace host::win
