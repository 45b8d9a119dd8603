#pragma once

namespace kol {

// Hands the calling thread's window messages to their windows. With both flags set it
// waits for one message and dispatches it; otherwise it dispatches what is queued and
// returns once the queue is empty or a quit message (which it removes) comes.
void PumpMessages(bool waitAllowed, bool wait);

}  // namespace kol
