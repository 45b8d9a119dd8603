#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "host/win/Types.h"

namespace host::win::impl {

// One entry of a thread's queue: a posted message is returned by PeekMessage and
// GetMessage; a sent one is handed to its window procedure while the queue is read.
struct QueuedMessage {
    Message message;
    bool sent = false;
    std::optional<WindowPos> windowPos;
};

// The message queue of one thread. Any thread may post into it; only its own thread reads it.
class MessageQueue {
public:
    void Push(QueuedMessage entry);
    std::optional<QueuedMessage> Take();
    // Waits until an entry is there or the timeout has passed.
    void WaitFor(std::chrono::milliseconds timeout);

    // The mouse buttons (MK_* flags) of the last mouse message read from the queue.
    unsigned GetMouseButtons() const;
    void SetMouseButtons(unsigned buttons);

private:
    mutable std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<QueuedMessage> entries_;
    unsigned mouseButtons_ = 0;
};

}  // namespace host::win::impl
