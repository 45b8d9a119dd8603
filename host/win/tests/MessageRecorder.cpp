/*
 * Implements the recording window procedure. Procedure appends every message to the single live
 * recorder and lets the test's handler answer first; otherwise it hands the message to
 * DefWindowProc. MessagesOf and Codes filter or project the recorded list, and DispatchAll drains
 * the calling thread's queue.
 */
#include "host/win/tests/MessageRecorder.h"

#include "host/win/MessagePump.h"
#include "host/win/Messages.h"

namespace host::win::testing {

LResult MessageRecorder::Procedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    RecordedMessage recorded{window, message, wParam, lParam, std::nullopt};
    if (message == WM_WINDOWPOSCHANGED && lParam != 0) {
        // lParam points at the WindowPos record, and a copy is kept so tests can read it after the
        // message has been handled.
        recorded.windowPos = *reinterpret_cast<const WindowPos*>(lParam);
    }
    // With no recorder alive, messages are not recorded and go straight to DefWindowProc.
    if (active_ != nullptr) {
        active_->messages_.push_back(recorded);
        if (active_->handler_) {
            // Every message is recorded before the handler runs. If the handler answers nullopt,
            // the message falls through to DefWindowProc.
            if (const auto answer = active_->handler_(recorded)) {
                return *answer;
            }
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

std::vector<RecordedMessage> MessageRecorder::MessagesOf(std::uint32_t message) const {
    std::vector<RecordedMessage> found;
    for (const RecordedMessage& recorded : messages_) {
        if (recorded.message == message) {
            found.push_back(recorded);
        }
    }
    return found;
}

std::vector<std::uint32_t> MessageRecorder::Codes() const {
    std::vector<std::uint32_t> codes;
    for (const RecordedMessage& recorded : messages_) {
        codes.push_back(recorded.message);
    }
    return codes;
}

void DispatchAll() {
    Message message;
    while (PeekMessage(message)) {
        DispatchMessage(message);
    }
}

}  // namespace host::win::testing
