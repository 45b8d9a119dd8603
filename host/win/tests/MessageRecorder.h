#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/win/Types.h"
#include "host/win/Window.h"

namespace host::win::testing {

struct RecordedMessage {
    WindowHandle window = kNoWindow;
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::optional<WindowPos> windowPos;  // the record a WM_WINDOWPOSCHANGED pointed at
};

// A window procedure that records every message its windows get and leaves them to
// DefWindowProc unless the test's handler answers them. One recorder at a time.
class MessageRecorder {
public:
    using Handler = std::function<std::optional<LResult>(const RecordedMessage&)>;

    MessageRecorder() { active_ = this; }
    ~MessageRecorder() { active_ = nullptr; }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static LResult Procedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    const std::vector<RecordedMessage>& Messages() const { return messages_; }
    std::vector<RecordedMessage> MessagesOf(std::uint32_t message) const;
    std::vector<std::uint32_t> Codes() const;
    void Clear() { messages_.clear(); }

private:
    static inline MessageRecorder* active_ = nullptr;
    std::vector<RecordedMessage> messages_;
    Handler handler_;
};

// Reads and dispatches the calling thread's messages until none is left.
void DispatchAll();

}  // namespace host::win::testing
