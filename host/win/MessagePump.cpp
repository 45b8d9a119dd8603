/*
 * Runs a per-thread message loop over the session's MessageQueue objects. PostMessage and
 * QueueSentMessage push entries through Queue into the queue of the thread that owns the target
 * window, or into the caller's queue for kNoWindow. PeekMessage reads only the calling thread's
 * queue. It hands sent entries straight to their window procedures and returns the first posted
 * entry, or else a WM_PAINT for a window that needs one. GetMessage repeats PeekMessage with short
 * waits between tries.
 */
#include "host/win/MessagePump.h"

#include <chrono>

#include "host/win/Driver.h"
#include "host/win/MessageQueue.h"
#include "host/win/Messages.h"
#include "host/win/MonitorLookup.h"
#include "host/win/Session.h"

namespace host::win {

namespace {

using impl::QueuedMessage;
using impl::Session;

// How long one wait of GetMessage lasts before it looks at the queue and the instance channels again.
constexpr int kWaitSliceMilliseconds = 50;

bool IsMouseMessage(std::uint32_t message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

void Deliver(QueuedMessage& entry) {
    const Message& message = entry.message;
    // When the entry holds a WindowPos, lParam becomes a pointer to that copy, valid only during
    // this call because the entry is a local of PeekMessage's loop.
    const LParam lParam = entry.windowPos ? reinterpret_cast<LParam>(&*entry.windowPos) : message.lParam;
    SendMessage(message.window, message.message, message.wParam, lParam);
}

bool Queue(WindowHandle window, QueuedMessage entry) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    std::shared_ptr<impl::MessageQueue> queue;
    std::thread::id owner = std::this_thread::get_id();
    // The target is the caller's own queue for kNoWindow, otherwise the queue and owner thread
    // from the window's record; an unknown window fails.
    if (window == kNoWindow) {
        queue = session->GetThreadQueue();
    } else {
        const auto record = session->GetWindow(window);
        if (!record) {
            return false;
        }
        queue = record->queue;
        owner = record->owner;
    }
    queue->Push(std::move(entry));
    // The driver thread waits in the driver's WaitForEvents rather than on the queue's condition
    // variable, so a push from another thread must wake the driver; other threads are woken by
    // Push's notify.
    if (owner == session->GetDriverThread() && !session->IsDriverThread()) {
        session->GetDriver().Wake();
    }
    return true;
}

}  // namespace

bool PeekMessage(Message& message) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    // Only the driver thread pumps platform events; other threads just read their queues.
    if (session->IsDriverThread()) {
        session->GetDriver().PumpEvents();
    }
    session->ServeInstanceRequests();
    const auto queue = session->GetThreadQueue();
    while (auto entry = queue->Take()) {
        // Sent entries are handled here and never returned, so the loop goes on to the next entry.
        if (entry->sent) {
            Deliver(*entry);
            continue;
        }
        // Only the button bits are kept for GetMouseButtonState, e.g. wParam 0x0005 (MK_LBUTTON |
        // MK_SHIFT) stores 0x0001.
        if (IsMouseMessage(entry->message.message)) {
            queue->SetMouseButtons(entry->message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
        }
        message = entry->message;
        return true;
    }
    // WM_PAINT is made up only when the queue is empty, so a repaint never goes ahead of a posted
    // message.
    if (const auto window = session->FindWindowToPaint()) {
        message = Message{*window, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

int GetMessage(Message& message) {
    for (;;) {
        // The session is looked up again on each pass, so a session that ends during a wait makes
        // the next pass return -1.
        Session* session = Session::Current();
        if (session == nullptr) {
            return -1;
        }
        if (PeekMessage(message)) {
            return message.message == WM_QUIT ? 0 : 1;
        }
        // Either wait ends after kWaitSliceMilliseconds at most, so instance requests and windows
        // to paint are checked again even when nothing is pushed.
        if (session->IsDriverThread()) {
            session->GetDriver().WaitForEvents(kWaitSliceMilliseconds);
        } else {
            session->GetThreadQueue()->WaitFor(std::chrono::milliseconds(kWaitSliceMilliseconds));
        }
    }
}

LResult DispatchMessage(const Message& message) {
    if (message.window == kNoWindow) {
        return 0;
    }
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

bool PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    return Queue(window, QueuedMessage{Message{window, message, wParam, lParam}, false, std::nullopt});
}

LResult SendMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return 0;
    }
    const auto record = session->GetWindow(window);
    // A procedure runs only on its window's owning thread; a send from another thread is not
    // carried over and answers 0, while QueueSentMessage queues it for the owner.
    if (!record || record->owner != std::this_thread::get_id()) {
        return 0;
    }
    return record->procedure(window, message, wParam, lParam);
}

unsigned GetMouseButtonState() {
    Session* session = Session::Current();
    return session != nullptr ? session->GetThreadQueue()->GetMouseButtons() : 0;
}

bool QueueSentMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam,
                      const std::optional<WindowPos>& windowPos) {
    // A sent entry needs a window, because Deliver calls that window's procedure.
    if (window == kNoWindow) {
        return false;
    }
    return Queue(window, QueuedMessage{Message{window, message, wParam, lParam}, true, windowPos});
}

void BroadcastDisplayChange() {
    Session* session = Session::Current();
    if (session == nullptr) {
        return;
    }
    Driver& driver = session->GetDriver();
    // A 1x1 rectangle at the origin with MONITOR_DEFAULTTOPRIMARY picks the monitor covering
    // (0,0), or the primary when none covers it.
    const auto primary = impl::FindMonitorForRect(driver, kol::IntRect{0, 0, 1, 1}, MONITOR_DEFAULTTOPRIMARY);
    const auto mode = primary ? driver.GetDesktopDisplayMode(primary->handle) : std::nullopt;
    const DisplayMode current = mode.value_or(DisplayMode{});
    // Each window gets a queued sent message, so its procedure runs on its own thread; e.g.
    // 1920x1080 packs into lParam as 0x04380780.
    for (const WindowHandle window : session->ListWindows()) {
        QueueSentMessage(window, WM_DISPLAYCHANGE, static_cast<WParam>(current.bitsPerPixel),
                         MakeLParam(current.width, current.height));
    }
}

}  // namespace host::win
