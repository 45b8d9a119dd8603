/*
 * Implements the window calls on top of the session's records and the running driver. A top-level
 * window owns a platform window made by the driver, and its outer rectangle is the driver's client
 * rectangle, widened by the frame extents when captioned. A child window lives only in the
 * session's records, as a rectangle inside its parent's client area. Most calls act only on
 * windows of the calling thread. Handles with the top bit set stand for another process's instance
 * of a class, found by FindWindow through the instance folder, and only IsWindow, ShowWindow with
 * SW_RESTORE and SetForegroundWindow act on them.
 */
#include "host/win/Window.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "host/win/Driver.h"
#include "host/win/InstanceChannel.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/MonitorLookup.h"
#include "host/win/PrivateFolder.h"
#include "host/win/Session.h"

namespace host::win {

namespace {

using impl::Session;
using impl::WindowRecord;

// Windows of other processes found by FindWindow carry handles with the top bit set.
constexpr std::uint32_t kRemoteWindowBit = 0x80000000u;

// Identifies another process's instance by its instance folder and class name.
struct RemoteWindow {
    std::filesystem::path folder;
    std::string className;
};

class RemoteWindows {
public:
    // Returns the handle already given to a folder and class, so repeated FindWindow calls answer
    // the same handle; a new pair gets the remote bit over a counter starting at 1.
    WindowHandle Add(const std::filesystem::path& folder, const std::string& className) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [window, remote] : windows_) {
            if (remote.folder == folder && remote.className == className) {
                return window;
            }
        }
        const WindowHandle window{kRemoteWindowBit | ++last_};
        windows_.emplace(window, RemoteWindow{folder, className});
        return window;
    }

    std::optional<RemoteWindow> Find(WindowHandle window) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = windows_.find(window);
        if (found == windows_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<WindowHandle, RemoteWindow> windows_;
    std::uint32_t last_ = 0;
};

RemoteWindows& GetRemoteWindows() {
    static RemoteWindows windows;
    return windows;
}

bool IsRemote(WindowHandle window) {
    return (static_cast<std::uint32_t>(window) & kRemoteWindowBit) != 0;
}

// With no session running, this falls back to the private runtime folder, so FindWindow can look
// for other instances before any driver starts.
std::optional<std::filesystem::path> GetInstanceFolder() {
    if (Session* session = Session::Current()) {
        return session->GetDriver().GetInstanceFolder();
    }
    return FindPrivateRuntimeFolder();
}

// Widen adds the frame around a client rectangle and Narrow takes it away. With extents left 2,
// top 30, right 2 and bottom 2, the client (100,100)-(740,580) widens to (98,70)-(742,582) and
// narrows back.
kol::IntRect Widen(const kol::IntRect& rect, const FrameExtents& frame) {
    return kol::IntRect{rect.left - frame.left, rect.top - frame.top, rect.right + frame.right,
                        rect.bottom + frame.bottom};
}

kol::IntRect Narrow(const kol::IntRect& rect, const FrameExtents& frame) {
    return kol::IntRect{rect.left + frame.left, rect.top + frame.top, rect.right - frame.right,
                        rect.bottom - frame.bottom};
}

// Where the client area of a window of the style goes for an outer window rectangle.
kol::IntRect ClientRectFor(Driver& driver, WindowStyle style, const kol::IntRect& windowRect) {
    if (style == WindowStyle::Captioned) {
        return Narrow(windowRect, driver.GetFrameExtents());
    }
    // A full-screen window ignores the size it is given and takes the whole rectangle of the
    // monitor nearest to it; when no monitor is found, the rectangle is used as it stands.
    const auto monitor = impl::FindMonitorForRect(driver, windowRect, MONITOR_DEFAULTTONEAREST);
    return monitor ? monitor->info.monitor : windowRect;
}

// The record of a window of the calling thread.
std::optional<WindowRecord> GetOwnWindow(Session* session, WindowHandle window) {
    if (session == nullptr) {
        return std::nullopt;
    }
    auto record = session->GetWindow(window);
    // A window owned by another thread counts as absent, which makes most calls below fail for it.
    if (!record || record->owner != std::this_thread::get_id()) {
        return std::nullopt;
    }
    return record;
}

bool IsChild(const WindowRecord& record) {
    return record.style == WindowStyle::Child;
}

// The client area on the screen: the platform window's, or for a child window its
// rectangle inside the parent's client area.
kol::IntRect GetScreenClientRect(Session& session, WindowHandle window) {
    const auto record = session.GetWindow(window);
    if (!record) {
        return kol::IntRect{};
    }
    if (!IsChild(*record)) {
        return session.GetDriver().GetClientRect(window);
    }
    // Recursion adds each ancestor's offset: a child at (10,20)-(110,70), in a parent whose client
    // area starts at (100,50) on the screen, lies at (110,70)-(210,120).
    const kol::IntRect parent = GetScreenClientRect(session, record->parent);
    const kol::IntRect& child = record->childRect;
    return kol::IntRect{parent.left + child.left, parent.top + child.top, parent.left + child.right,
                        parent.top + child.bottom};
}

bool IsPointInClientArea(WindowHandle window, const Point& point) {
    Session* session = Session::Current();
    return session != nullptr && IsPointInRect(point, GetScreenClientRect(*session, window));
}

LResult SizeAfterPositionChange(WindowHandle window, const WindowPos& position) {
    // A move that keeps the size sends no WM_SIZE.
    if ((position.flags & SWP_NOSIZE) != 0) {
        return 0;
    }
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    if (!record) {
        return 0;
    }
    // A child has no platform state, so it always reports SIZE_RESTORED with its rectangle's size.
    const WindowState state = IsChild(*record) ? WindowState{} : session->GetDriver().GetState(window);
    if (state.minimized) {
        SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
        return 0;
    }
    const kol::IntRect client = GetScreenClientRect(*session, window);
    // The size reported is the client width and height, not the outer size.
    SendMessage(window, WM_SIZE, state.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MakeLParam(client.Width(), client.Height()));
    return 0;
}

// A child window moves inside the desktop's records alone; like a moved platform window
// it is told at once.
void MoveChildWindow(Session& session, WindowHandle window, const WindowRecord& record,
                     const kol::IntRect& clientRect) {
    // The flags compare the new rectangle with the recorded one, so they must be worked out before
    // ChangeWindow overwrites it.
    std::uint32_t flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (clientRect.left == record.childRect.left && clientRect.top == record.childRect.top) {
        flags |= SWP_NOMOVE;
    }
    if (clientRect.Width() == record.childRect.Width() && clientRect.Height() == record.childRect.Height()) {
        flags |= SWP_NOSIZE;
    }
    session.ChangeWindow(window, [&clientRect](WindowRecord& changed) { changed.childRect = clientRect; });
    WindowPos position{window, clientRect.left, clientRect.top, clientRect.Width(), clientRect.Height(),
                       flags};
    // The record already holds the new rectangle when the message arrives, so the procedure's own
    // rectangle queries see it.
    SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LParam>(&position));
}

}  // namespace

bool RegisterClass(const std::string& className, WindowProc procedure) {
    Session* session = Session::Current();
    if (session == nullptr || className.empty() || procedure == nullptr) {
        return false;
    }
    // Registering a name twice fails, and the first procedure stays.
    return session->AddClass(className, procedure);
}

bool UnregisterClass(const std::string& className) {
    Session* session = Session::Current();
    return session != nullptr && session->RemoveClass(className);
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, WindowStyle style,
                          const kol::IntRect& windowRect, void* createParam, WindowGraphics graphics) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return kNoWindow;
    }
    const WindowProc procedure = session->FindClass(className);
    if (procedure == nullptr) {
        return kNoWindow;
    }
    WindowRecord record;
    record.className = className;
    record.procedure = procedure;
    record.title = title;
    record.style = style;
    record.owner = std::this_thread::get_id();
    record.queue = session->GetThreadQueue();
    // The record is added before the platform window exists so that the driver gets a handle for
    // it; if the driver fails, the record is removed again.
    const WindowHandle window = session->AddWindow(std::move(record));
    Driver& driver = session->GetDriver();
    if (!driver.CreatePlatformWindow(window, title, style, ClientRectFor(driver, style, windowRect),
                                     graphics)) {
        session->RemoveWindow(window);
        return kNoWindow;
    }
    CreateParams params{createParam};
    // A procedure that answers 0 to WM_NCCREATE refuses creation, and the half-made window is
    // destroyed.
    if (SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LParam>(&params)) == 0) {
        DestroyWindow(window);
        return kNoWindow;
    }
    // The channel lets other processes find the class; failing to open it does not fail creation.
    session->OpenInstanceChannel(className);
    return window;
}

WindowHandle CreateChildWindow(WindowHandle parent, const std::string& className, const std::string& title,
                               const kol::IntRect& clientRect, void* createParam) {
    Session* session = Session::Current();
    // The parent must be a live window of the calling thread; no platform window or instance
    // channel is made for the child.
    if (!GetOwnWindow(session, parent)) {
        return kNoWindow;
    }
    const WindowProc procedure = session->FindClass(className);
    if (procedure == nullptr) {
        return kNoWindow;
    }
    WindowRecord record;
    record.className = className;
    record.procedure = procedure;
    record.title = title;
    record.style = WindowStyle::Child;
    record.parent = parent;
    record.childRect = clientRect;
    record.owner = std::this_thread::get_id();
    record.queue = session->GetThreadQueue();
    const WindowHandle window = session->AddWindow(std::move(record));
    CreateParams params{createParam};
    if (SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LParam>(&params)) == 0) {
        DestroyWindow(window);
        return kNoWindow;
    }
    return window;
}

bool DestroyWindow(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    // The destroying flag stops a second destruction started while this one runs, such as one made
    // from a WM_NCDESTROY handler.
    if (!record || record->destroying) {
        return false;
    }
    session->ChangeWindow(window, [](WindowRecord& changed) { changed.destroying = true; });
    // Children go first, depth first, each through the same steps.
    for (const WindowHandle child : session->ListChildWindows(window)) {
        DestroyWindow(child);
    }
    if (!IsChild(*record)) {
        session->GetDriver().DestroyPlatformWindow(window);
    }
    // WM_NCDESTROY comes after the platform window is gone but before the record is removed, so
    // the procedure can still read its user data.
    SendMessage(window, WM_NCDESTROY, 0, 0);
    session->RemoveWindow(window);
    // The class's channel closes once its last window is gone, unless ClaimInstance holds it.
    session->CloseInstanceChannelIfUnused(record->className);
    return true;
}

bool IsWindow(WindowHandle window) {
    if (IsRemote(window)) {
        const auto remote = GetRemoteWindows().Find(window);
        // A remote handle stays a window only while that instance still runs.
        return remote && IsInstanceRunning(remote->folder, remote->className);
    }
    Session* session = Session::Current();
    return session != nullptr && session->GetWindow(window).has_value();
}

bool ShowWindow(WindowHandle window, int command) {
    if (IsRemote(window)) {
        const auto remote = GetRemoteWindows().Find(window);
        // Another process can only be asked to restore; any other command fails.
        return remote && command == SW_RESTORE &&
               SendInstanceRequest(remote->folder, remote->className, InstanceRequest::Restore);
    }
    Session* session = Session::Current();
    // Only these four commands reach the driver, and child windows are refused.
    const bool known =
        command == SW_HIDE || command == SW_SHOW || command == SW_MINIMIZE || command == SW_RESTORE;
    const auto record = GetOwnWindow(session, window);
    if (!known || !record || IsChild(*record)) {
        return false;
    }
    // The answer is whether the window was visible before, so it is read before Show changes it.
    const bool wasVisible = session->GetDriver().GetState(window).visible;
    session->GetDriver().Show(window, command);
    if (command == SW_SHOW || command == SW_RESTORE) {
        // Showing or restoring marks the window for painting, so FindWindowToPaint picks it up.
        InvalidateRect(window);
    }
    return wasVisible;
}

bool IsIconic(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    return record && !IsChild(*record) && session->GetDriver().GetState(window).minimized;
}

bool SetWindowStyle(WindowHandle window, WindowStyle style) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    if (!record || IsChild(*record) || style == WindowStyle::Child) {
        return false;
    }
    // Asking for the current style succeeds without touching the driver.
    if (record->style == style) {
        return true;
    }
    Driver& driver = session->GetDriver();
    kol::IntRect windowRect;
    GetWindowRect(window, windowRect);
    // Going full-screen takes the monitor under the current outer rectangle. Going back to
    // captioned keeps the current client rectangle, so the frame grows outward around it.
    const kol::IntRect client = style == WindowStyle::FullScreen ? ClientRectFor(driver, style, windowRect)
                                                                 : driver.GetClientRect(window);
    // The record changes before the driver does, so calls into this layer made during SetStyle
    // already see the new style.
    session->ChangeWindow(window, [style](WindowRecord& changed) { changed.style = style; });
    driver.SetStyle(window, style, client);
    return true;
}

std::optional<WindowStyle> GetWindowStyle(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = session != nullptr ? session->GetWindow(window) : std::nullopt;
    if (!record) {
        return std::nullopt;
    }
    return record->style;
}

bool SetWindowPos(WindowHandle window, const kol::IntRect& windowRect) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    if (!record) {
        return false;
    }
    if (IsChild(*record)) {
        // For a child, the rectangle is its client rectangle in the parent's client coordinates,
        // with no frame.
        MoveChildWindow(*session, window, *record, windowRect);
        return true;
    }
    Driver& driver = session->GetDriver();
    // A top-level rectangle is the outer one; for a full-screen window it only chooses the
    // monitor.
    driver.SetClientRect(window, ClientRectFor(driver, record->style, windowRect));
    return true;
}

bool GetWindowRect(WindowHandle window, kol::IntRect& rect) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    if (!record) {
        return false;
    }
    Driver& driver = session->GetDriver();
    rect = GetScreenClientRect(*session, window);
    // Only a captioned window has a frame; full-screen and child windows answer their client
    // rectangle on the screen.
    if (record->style == WindowStyle::Captioned) {
        rect = Widen(rect, driver.GetFrameExtents());
    }
    return true;
}

bool GetClientRect(WindowHandle window, kol::IntRect& rect) {
    Session* session = Session::Current();
    if (!GetOwnWindow(session, window)) {
        return false;
    }
    const kol::IntRect client = GetScreenClientRect(*session, window);
    // The client rectangle always starts at 0,0 and carries only the size.
    rect = kol::IntRect{0, 0, client.Width(), client.Height()};
    return true;
}

bool ClientToScreen(WindowHandle window, Point& point) {
    Session* session = Session::Current();
    if (!GetOwnWindow(session, window)) {
        return false;
    }
    const kol::IntRect client = GetScreenClientRect(*session, window);
    // This adds the client area's top-left on the screen, which for a child includes every
    // ancestor's offset.
    point = Point{point.x + client.left, point.y + client.top};
    return true;
}

bool AdjustWindowRect(kol::IntRect& rect, WindowStyle style) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    // Only a captioned rectangle widens; other styles leave it as it is but still need a session,
    // since the extents come from its driver.
    if (style == WindowStyle::Captioned) {
        rect = Widen(rect, session->GetDriver().GetFrameExtents());
    }
    return true;
}

bool SetWindowText(WindowHandle window, const std::string& text) {
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    if (!record) {
        return false;
    }
    // Every window keeps its title in the record, which GetWindowText reads; only platform windows
    // pass it on to the driver.
    session->ChangeWindow(window, [&text](WindowRecord& changed) { changed.title = text; });
    if (!IsChild(*record)) {
        session->GetDriver().SetTitle(window, text);
    }
    return true;
}

bool PresentWindowFrame(WindowHandle window, const PixelFrame& frame, std::span<const kol::IntRect> changed) {
    Session* session = Session::Current();
    // A row must hold at least the width times four bytes, one 32-bit pixel each: a 640-pixel row
    // needs a pitch of 2560 or more.
    if (!GetOwnWindow(session, window) || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.pitch < frame.width * 4) {
        return false;
    }
    std::vector<kol::IntRect> inside;
    for (const kol::IntRect& rect : changed) {
        // Changed rectangles are clipped to the frame and empty ones are dropped. In a 640x480
        // frame, (-5,10)-(50,2000) becomes (0,10)-(50,480), and (700,0)-(800,10) drops out.
        const kol::IntRect clipped{std::max(rect.left, 0), std::max(rect.top, 0),
                                   std::min(rect.right, frame.width), std::min(rect.bottom, frame.height)};
        if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
            inside.push_back(clipped);
        }
    }
    return session->GetDriver().PresentFrame(window, frame, inside);
}

std::string GetWindowText(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = session != nullptr ? session->GetWindow(window) : std::nullopt;
    return record ? record->title : std::string();
}

void* SetWindowUserData(WindowHandle window, void* data) {
    Session* session = Session::Current();
    // The previous data is returned, or null for a gone window.
    void* previous = nullptr;
    if (session != nullptr) {
        session->ChangeWindow(
            window, [&](WindowRecord& changed) { previous = std::exchange(changed.userData, data); });
    }
    return previous;
}

void* GetWindowUserData(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = session != nullptr ? session->GetWindow(window) : std::nullopt;
    return record ? record->userData : nullptr;
}

bool SetForegroundWindow(WindowHandle window) {
    if (IsRemote(window)) {
        const auto remote = GetRemoteWindows().Find(window);
        return remote && SendInstanceRequest(remote->folder, remote->className, InstanceRequest::Raise);
    }
    Session* session = Session::Current();
    const auto record = GetOwnWindow(session, window);
    return record && !IsChild(*record) && session->GetDriver().BringToFront(window);
}

WindowProc SetWindowProc(WindowHandle window, WindowProc procedure) {
    Session* session = Session::Current();
    WindowProc previous = nullptr;
    // A null procedure is refused and null is answered, as for a gone window.
    if (session != nullptr && procedure != nullptr) {
        session->ChangeWindow(
            window, [&](WindowRecord& changed) { previous = std::exchange(changed.procedure, procedure); });
    }
    return previous;
}

WindowProc GetWindowProc(WindowHandle window) {
    Session* session = Session::Current();
    const auto record = session != nullptr ? session->GetWindow(window) : std::nullopt;
    return record ? record->procedure : nullptr;
}

LResult CallWindowProc(WindowProc procedure, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

bool ClaimInstance(const std::string& className) {
    Session* session = Session::Current();
    return session != nullptr && session->ClaimInstanceChannel(className);
}

WindowHandle FindWindow(const std::string& className) {
    if (Session* session = Session::Current()) {
        // A window of this process wins, the lowest handle of the class; only then is another
        // process's instance looked for.
        const auto local = session->ListWindowsOfClass(className);
        if (!local.empty()) {
            return local.front();
        }
    }
    const auto folder = GetInstanceFolder();
    if (!folder || !IsInstanceRunning(*folder, className)) {
        return kNoWindow;
    }
    return GetRemoteWindows().Add(*folder, className);
}

bool InvalidateRect(WindowHandle window) {
    Session* session = Session::Current();
    // Painting is only a flag here; FindWindowToPaint later picks the window for WM_PAINT.
    return session != nullptr &&
           session->ChangeWindow(window, [](WindowRecord& changed) { changed.needsPaint = true; });
}

bool ValidateRect(WindowHandle window) {
    Session* session = Session::Current();
    return session != nullptr &&
           session->ChangeWindow(window, [](WindowRecord& changed) { changed.needsPaint = false; });
}

bool TrackMouseLeave(WindowHandle window) {
    Session* session = Session::Current();
    if (!GetOwnWindow(session, window)) {
        return false;
    }
    session->ChangeWindow(window, [](WindowRecord& changed) { changed.trackingLeave = true; });
    const auto pointer = session->GetDriver().GetCursorPos();
    // When the pointer is already outside, or its position is unknown, the leave is reported at
    // once.
    if (!pointer || !IsPointInClientArea(window, *pointer)) {
        NotifyMouseLeft(window);
    }
    return true;
}

void NotifyMouseLeft(WindowHandle window) {
    Session* session = Session::Current();
    bool tracking = false;
    if (session != nullptr) {
        // The flag is cleared as it is read, so one TrackMouseLeave yields at most one
        // WM_MOUSELEAVE.
        session->ChangeWindow(window, [&tracking](WindowRecord& changed) {
            tracking = std::exchange(changed.trackingLeave, false);
        });
    }
    if (tracking) {
        PostMessage(window, WM_MOUSELEAVE, 0, 0);
    }
}

LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
        case WM_NCCREATE:
            // Answering 1 lets CreateWindow and CreateChildWindow keep the window.
            return 1;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 becomes SC_CLOSE, which becomes WM_CLOSE, which by default destroys the
            // window; each step passes through the window's procedure, so any of them can be
            // stopped.
            if (wParam == static_cast<WParam>(VK_F4) && ReadKeyLParam(lParam).altDown) {
                SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are masked off before comparing with SC_CLOSE.
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                SendMessage(window, WM_CLOSE, 0, 0);
            }
            return 0;
        case WM_NCHITTEST:
            // This answers HTCLIENT inside the client area and HTNOWHERE anywhere else, frame
            // included.
            return IsPointInClientArea(window, Point{GetXLParam(lParam), GetYLParam(lParam)}) ? HTCLIENT
                                                                                              : HTNOWHERE;
        case WM_PAINT:
            // Clearing needsPaint keeps FindWindowToPaint from returning the window again.
            ValidateRect(window);
            return 0;
        case WM_WINDOWPOSCHANGED:
            // A position change becomes a WM_SIZE unless the size stayed the same.
            return lParam != 0 ? SizeAfterPositionChange(window, *reinterpret_cast<const WindowPos*>(lParam))
                               : 0;
        default:
            return 0;
    }
}

}  // namespace host::win
