#pragma once

namespace kol {

// Hands the calling thread's window messages to their windows. With both flags set it
// waits for one message and dispatches it; otherwise it dispatches what is queued and
// returns once the queue is empty or a quit message (which it removes) comes.
void PumpMessages(bool waitAllowed, bool wait);

// Ends a wait of PumpMessages on the calling thread, or the next one: a message
// that no window takes is queued for the thread. A handler called inside the
// wait (a message the system sends, such as a close request) uses it when the
// waiting loop must look at its state again.
void WakeMessageWait();

}  // namespace kol
