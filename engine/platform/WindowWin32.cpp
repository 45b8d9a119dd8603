/*
 * Implements the engine window on a Win32-style host API. The constructor registers the window
 * class if needed, then creates and shows either a captioned window or one covering a monitor,
 * after which the host's window procedure passes each message to HandleMessage. HandleMessage
 * rescales mouse coordinates into video-mode pixels and turns size, activation, cursor, close and
 * system-command messages into sink events and cursor updates; everything else goes to the input
 * handler. systemActive_ and fullScreenMonitor_ together decide the cursor clip. A cooperative
 * full-screen window minimizes itself when it goes inactive and takes its monitor back when it is
 * reactivated.
 */
#include "engine/platform/WindowWin32.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/platform/DesktopWin32.h"
#include "engine/platform/WindowClassName.h"
#include "engine/platform/WindowClassRegisterFactory.h"
#include "host/win/Cursor.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol::impl {

namespace {

using host::win::WindowStyle;

// The outer rectangle of a captioned window whose client area has the mode's size and
// is centred in the monitor's largest client area, but never above its top.
IntRect MakeWindowedRect(const VideoMode& mode, const Monitor& monitor) {
    // Example: area (0,0,1920,1040) and mode 800x600 give left 960-400=560 and top
    // max(0,520-300)=220. Only top is clamped to the area, so a mode wider than the area gets a
    // negative left.
    const IntRect area = monitor.GetMaxClientArea();
    const int left = (area.left + area.right) / 2 - mode.width / 2;
    const int top = std::max(area.top, (area.top + area.bottom) / 2 - mode.height / 2);
    IntRect rect{left, top, left + mode.width, top + mode.height};
    // Grows the client rectangle outward by the captioned frame, so the result is the outer
    // rectangle and its client part keeps the mode's size.
    host::win::AdjustWindowRect(rect, WindowStyle::Captioned);
    return rect;
}

// value * to / from, truncated toward zero.
int Rescale(int value, int to, int from) {
    // Widening to 64 bits keeps products such as 40000*60000 from overflowing int; from must be
    // nonzero, and both callers check for that before calling.
    return static_cast<int>(static_cast<std::int64_t>(value) * to / from);
}

// Keeps a flag set while a scope runs, also when a listener throws.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs during stack unwinding too, which lets SetVideoMode accept a new change after a
    // listener has thrown.
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    // Held by reference, so the flag must outlive the guard; copying is deleted so only one guard
    // clears it.
    bool& flag_;
};

}  // namespace

// Members initialize in declaration order, and defaultCursor_ comes before clientCursor_, so the
// copy reads the loaded arrow. cooperativeCount_ starts at one for a cooperative window so
// SetCooperativeMode calls nest as a counter.
WindowWin32::WindowWin32(const std::string& title, const VideoMode& mode, const MonitorWin32& monitor,
                         bool fullScreen, bool cooperative, host::win::WindowGraphics graphics)
    : title_(title),
      videoMode_(mode),
      defaultCursor_(host::win::LoadArrowCursor()),
      clientCursor_(defaultCursor_),
      cooperativeCount_(cooperative ? 1 : 0) {
    IntRect rect;
    if (fullScreen) {
        // A fresh monitor object is built from the handle because the monitor argument is only
        // lent; its presence is what makes IsFullScreen true.
        fullScreenMonitor_ = MakeRef<MonitorWin32>(monitor.GetHandle());
        rect = monitor.GetMonitorRect();
    } else {
        rect = MakeWindowedRect(mode, monitor);
    }
    const std::string className = MakeWindowClassName();
    WindowClassRegisterFactory* classes = WindowClassRegisterFactory::GetInstance();
    // The shared factory keeps registrations, so a later window that uses an already registered
    // name skips this step.
    if (!classes->IsRegistered(className)) {
        classes->Register(className);
    }
    const WindowStyle style = fullScreen ? WindowStyle::FullScreen : WindowStyle::Captioned;
    // The handler pointer travels as the creation parameter (see WindowProc). The returned handle
    // is only compared with kNoWindow, and handle_ itself arrives through SetHandle.
    if (host::win::CreateWindow(className, title, style, rect, static_cast<WindowMessageHandler*>(this),
                                graphics) == host::win::kNoWindow) {
        ThrowException(std::string("Failed to create system window."));
    }
    host::win::ShowWindow(handle_, host::win::SW_SHOW);
    // Active from its first show until the system says the focus went: on a
    // desktop without a window manager (Xvfb) the focus may never come.
    systemActive_ = true;
    // With a full-screen monitor set and systemActive_ now true, this confines the pointer to that
    // monitor at once; a windowed start releases any clip.
    UpdateCursorClip();
}

WindowWin32::~WindowWin32() {
    fullScreenMonitor_.Reset();
    // Releases any confinement UpdateCursorClip may have set.
    host::win::ClipCursor(nullptr);
    host::win::DestroyWindow(handle_);
}

void WindowWin32::SetVideoMode(const VideoMode& mode, bool fullScreen) {
    // The same mode and the same full-screen state is a no-op, and no events fire.
    if (mode == videoMode_ && fullScreen == IsFullScreen()) {
        return;
    }
    // A listener of the events below asked for another change: the running one stands.
    if (modeChangeRunning_) {
        return;
    }
    // Raised before the first Fire, so a nested SetVideoMode from a listener returns at the check
    // above, and WM_DISPLAYCHANGE arriving during the placement is not reported.
    const ScopedFlag running(modeChangeRunning_);
    // Listeners hear of the requested mode before anything moves; IsFullScreen still reports the
    // old state here.
    Fire(&WindowEventSink::OnWindowModeChanged, this,
         WindowModeRecord{mode, fullScreen, IsCooperativeMode()});
    // The size bit is always sent, and the full-screen bit only when the state flips. Going full
    // screen picks the monitor the window stands on now, not the one given at construction.
    uint8_t changes = kWindowSizeChanged;
    if (IsFullScreen() && !fullScreen) {
        fullScreenMonitor_.Reset();
        changes |= kWindowFullScreenChanged;
    } else if (!IsFullScreen() && fullScreen) {
        fullScreenMonitor_ = DesktopWin32::GetInstance()->FindWindowMonitor(handle_);
        changes |= kWindowFullScreenChanged;
    }
    // Set before the placement because ApplyWindowedPlacement builds its rectangle from
    // videoMode_.
    videoMode_ = mode;
    Fire(&WindowEventSink::OnWindowResized, this, changes);
    if (IsFullScreen()) {
        ApplyFullScreenPlacement();
    } else {
        ApplyWindowedPlacement();
        host::win::SetForegroundWindow(handle_);
    }
    // The pointer is confined to the window where it stands now.
    UpdateCursorClip();
    host::win::SetWindowText(handle_, title_);
}

void WindowWin32::SetCooperativeMode(bool cooperative) {
    const bool wasCooperative = IsCooperativeMode();
    // A counter, so two cooperative requests need two releases; a release below zero leaves the
    // count negative and the window non-cooperative.
    cooperativeCount_ += cooperative ? 1 : -1;
    // Fires only when the count crosses zero while the window is full screen; windowed changes are
    // silent.
    if (IsCooperativeMode() != wasCooperative && IsFullScreen()) {
        Fire(&WindowEventSink::OnWindowModeChanged, this,
             WindowModeRecord{videoMode_, true, IsCooperativeMode()});
    }
}

void WindowWin32::SetTitle(const std::string& title) {
    title_ = title;
    host::win::SetWindowText(handle_, title_);
    Fire(&WindowEventSink::OnWindowTitleChanged, this);
}

std::string WindowWin32::GetTitle() const {
    // Reads the text the system window holds rather than title_.
    return host::win::GetWindowText(handle_);
}

bool WindowWin32::IsActive() const {
    // Both the system focus and the base Window's own activity must hold.
    return systemActive_ && Window::IsActive();
}

void WindowWin32::ShowSystemCursor(bool show) {
    // Hiding means kNoCursor as the client-area cursor; asking for the current state again is a
    // no-op.
    const host::win::CursorHandle cursor = show ? defaultCursor_ : host::win::kNoCursor;
    if (cursor == clientCursor_) {
        return;
    }
    clientCursor_ = cursor;
    // While waiting, the wait cursor stays, and the new choice shows when SetWaitIndicator(false)
    // asks GetClientAreaCursor. Elsewhere, the next WM_SETCURSOR applies it.
    if (!waiting_ && IsCursorOverClientArea()) {
        host::win::SetCursor(clientCursor_);
    }
}

void WindowWin32::SetCursorPosition(int x, int y) {
    host::win::Point point{x, y};
    IntRect client;
    // x and y are video-mode pixels, placed into the picture inside the client area as the inverse
    // of ScaleMousePosition. Example: mode 800 wide, picture at left 160 and 1600 wide: x 400
    // becomes 160+400*1600/800=960. Without a client rectangle or with an empty mode, x and y are
    // used as client pixels.
    if (host::win::GetClientRect(handle_, client) && videoMode_.width > 0 && videoMode_.height > 0) {
        const IntRect picture = GetModePicture(client);
        point = host::win::Point{picture.left + Rescale(x, picture.Width(), videoMode_.width),
                                 picture.top + Rescale(y, picture.Height(), videoMode_.height)};
    }
    host::win::ClientToScreen(handle_, point);
    host::win::SetCursorPos(point);
    // The input handler keeps the video-mode position, not the screen one.
    GetInputHandler().SetMousePosition(x, y);
}

// Programs on this desktop carry no cursor resources, so every name falls back to the
// default cursor, which stays the selected one.
bool WindowWin32::SetCursor(const std::string& /*name*/) {
    return false;
}

void WindowWin32::Hide() {
    host::win::ShowWindow(handle_, host::win::SW_HIDE);
}

void WindowWin32::SetWaitIndicator(bool waiting) {
    if (waiting == waiting_) {
        return;
    }
    waiting_ = waiting;
    // Changes the cursor at once only over the client area; elsewhere the next WM_SETCURSOR picks
    // it up.
    if (IsCursorOverClientArea()) {
        host::win::SetCursor(GetClientAreaCursor());
    }
}

bool WindowWin32::HandleMessage(WindowMessage& message) {
    // Mouse messages are rescaled before any case below or the input handler reads them.
    if (message.message >= host::win::WM_MOUSEFIRST && message.message <= host::win::WM_MOUSELAST) {
        ScaleMousePosition(message);
    }
    // True means handled, so the default window procedure is skipped; false passes the message on
    // to it.
    switch (message.message) {
        case host::win::WM_SIZE:
            OnSize(message);
            return false;
        case host::win::WM_ACTIVATE:
            OnActivate(message);
            return false;
        case host::win::WM_PAINT:
            Fire(&WindowEventSink::OnPaint, this);
            // Validating after the paint event stops the system from sending WM_PAINT again for
            // the same region.
            host::win::ValidateRect(handle_);
            return true;
        case host::win::WM_CLOSE:
            GetDebugLog(LogSeverityInfo) << "Window want to close.";
            // Closing is left to the listeners; returning true keeps the default procedure from
            // destroying the window.
            Fire(&WindowEventSink::OnCloseRequest, this, true);
            return true;
        case host::win::WM_SETCURSOR:
            return OnSetCursor(message);
        case host::win::WM_WINDOWPOSCHANGED:
            OnWindowPosChanged(message);
            return false;
        case host::win::WM_DISPLAYCHANGE:
            // Display changes caused by SetVideoMode's own switch are not reported.
            if (!modeChangeRunning_) {
                Fire(&WindowEventSink::OnDisplayChanged, this);
            }
            return false;
        case host::win::WM_SYSCOMMAND:
            return OnSystemCommand(message);
        case host::win::WM_ENTERMENULOOP:
        case host::win::WM_ENTERSIZEMOVE:
            // Moving, sizing or a menu loop makes a non-minimized window inactive for its
            // duration, and the invalidate asks for a repaint.
            if (!host::win::IsIconic(handle_)) {
                SetSystemActive(false);
                host::win::InvalidateRect(handle_);
            }
            return true;
        case host::win::WM_EXITMENULOOP:
        case host::win::WM_EXITSIZEMOVE:
            if (!host::win::IsIconic(handle_)) {
                SetSystemActive(true);
            }
            return true;
        default:
            // Every other message goes to the input handler along with whether the window is
            // active.
            GetInputHandler().TranslateMessage(message, IsActive());
            return false;
    }
}

void WindowWin32::ApplyWindowedPlacement() {
    // Centred on whichever monitor holds the window now.
    const RefCounterPtr<MonitorWin32> monitor = DesktopWin32::GetInstance()->FindWindowMonitor(handle_);
    const IntRect asked = MakeWindowedRect(videoMode_, *monitor);
    host::win::SetWindowStyle(handle_, WindowStyle::Captioned);
    host::win::SetWindowPos(handle_, asked);
    // A desktop that keeps windows narrower than asked gets the window centred where it was asked for.
    IntRect actual;
    // Example: asked 1000 wide at left 100 (centre 600), actual 800 gives left 600-400=200; top
    // and bottom stay as asked.
    if (host::win::GetWindowRect(handle_, actual) && actual.Width() != asked.Width()) {
        const int left = (asked.left + asked.right) / 2 - actual.Width() / 2;
        host::win::SetWindowPos(handle_, IntRect{left, asked.top, left + actual.Width(), asked.bottom});
    }
}

// The display mode stays the desktop's own: the window covers the monitor and the
// renderer stretches the video mode over it.
void WindowWin32::ApplyFullScreenPlacement() {
    host::win::SetWindowStyle(handle_, WindowStyle::FullScreen);
    // Requires fullScreenMonitor_; SetVideoMode calls this only while IsFullScreen.
    host::win::SetWindowPos(handle_, fullScreenMonitor_->GetMonitorRect());
}

void WindowWin32::UpdateCursorClip() {
    // Confined only while full screen and system-active; every other state releases the clip.
    if (fullScreenMonitor_ && systemActive_) {
        const IntRect monitor = fullScreenMonitor_->GetMonitorRect();
        host::win::ClipCursor(&monitor);
        return;
    }
    host::win::ClipCursor(nullptr);
}

void WindowWin32::SetSystemActive(bool active) {
    // Repeated reports of the same state fire nothing.
    if (systemActive_ == active) {
        return;
    }
    systemActive_ = active;
    GetDebugLog(LogSeverityInfo) << "Window activity changed: " << active;
    Fire(&WindowEventSink::OnActivityChanged, this);
}

// A full-screen window in cooperative mode makes way for other windows while it is
// inactive, and takes its monitor again when it comes back.
void WindowWin32::MinimizeFromFullScreen(bool restore) {
    // Windowed and non-cooperative full-screen windows never minimize here.
    if (!IsFullScreen() || !IsCooperativeMode()) {
        return;
    }
    // minimizedFromFullScreen_ pairs minimize and restore: a second inactive report does not
    // minimize again, and restore does nothing for a window not minimized here.
    if (!restore && !minimizedFromFullScreen_) {
        GetDebugLog(LogSeverityInfo) << "Window fullscreen minimizing.";
        minimizedFromFullScreen_ = true;
        host::win::ShowWindow(handle_, host::win::SW_MINIMIZE);
        GetDebugLog(LogSeverityInfo) << "Window fullscreen minimized.";
        return;
    }
    if (restore && minimizedFromFullScreen_) {
        GetDebugLog(LogSeverityInfo) << "Window restoring from fullscreen minimized.";
        minimizedFromFullScreen_ = false;
        // Back over the whole monitor, and listeners get OnWindowModeChanged with the current
        // mode, as on a full-screen switch.
        host::win::SetWindowPos(handle_, fullScreenMonitor_->GetMonitorRect());
        Fire(&WindowEventSink::OnWindowModeChanged, this,
             WindowModeRecord{videoMode_, true, IsCooperativeMode()});
        GetDebugLog(LogSeverityInfo) << "Window restored from fullscreen minimized.";
    }
}

bool WindowWin32::IsCursorOverClientArea() const {
    host::win::Point point;
    if (!host::win::GetCursorPos(point)) {
        return false;
    }
    // Uses the window's own hit test, so the caption and the frame count as outside the client
    // area.
    return host::win::SendMessage(handle_, host::win::WM_NCHITTEST, 0,
                                  host::win::MakeLParam(point.x, point.y)) == host::win::HTCLIENT;
}

// Listeners see positions in video-mode pixels, whatever the size of the client area.
// Positions left of or above the picture (on a bar, or a drag that left the window)
// are negative.
void WindowWin32::ScaleMousePosition(WindowMessage& message) const {
    IntRect client;
    if (!host::win::GetClientRect(handle_, client) || client.Width() <= 0 || client.Height() <= 0) {
        return;
    }
    // No rescale when the client already has the mode's size.
    if (client.Width() == videoMode_.width && client.Height() == videoMode_.height) {
        return;
    }
    const IntRect picture = GetModePicture(client);
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        return;
    }
    // Example: mode 800x600 in a 1920x1080 client with picture (240,0)-(1680,1080): client x 960
    // becomes (960-240)*800/1440=400.
    const int x =
        Rescale(host::win::GetXLParam(message.lParam) - picture.left, videoMode_.width, picture.Width());
    const int y =
        Rescale(host::win::GetYLParam(message.lParam) - picture.top, videoMode_.height, picture.Height());
    message.lParam = host::win::MakeLParam(x, y);
}

IntRect WindowWin32::GetModePicture(const IntRect& client) const {
    return PlaceModePicture({videoMode_.width, videoMode_.height}, {client.Width(), client.Height()});
}

void WindowWin32::OnSize(const WindowMessage& message) {
    GetDebugLog(LogSeverityInfo) << "Window resized. WPARAM: " << message.wParam
                                 << " LPARAM: " << message.lParam;
    // A minimize counts as losing activity and, in cooperative full screen, is recorded so that a
    // later activation restores the monitor.
    if (message.wParam == host::win::SIZE_MINIMIZED) {
        GetDebugLog(LogSeverityInfo) << "Window minimized. From fullscreen: " << minimizedFromFullScreen_;
        SetSystemActive(false);
        MinimizeFromFullScreen(false);
    } else if (message.wParam == host::win::SIZE_MAXIMIZED) {
        GetDebugLog(LogSeverityInfo) << "Window want to maximize.";
        // Only reported; OnSize's caller returns false, so the default procedure still runs.
        Fire(&WindowEventSink::OnMaximizeRequest, this);
    }
}

void WindowWin32::OnActivate(const WindowMessage& message) {
    // The low word is the activation kind; the high word is nonzero when the window is minimized.
    const std::uint32_t action = host::win::LowWord(message.wParam);
    const std::uint32_t minimized = host::win::HighWord(message.wParam);
    GetDebugLog(LogSeverityInfo) << "Window activated. Minimized: " << minimized << " Action: " << action;
    if (action == host::win::WA_INACTIVE) {
        SetSystemActive(false);
        MinimizeFromFullScreen(false);
    } else if (action == host::win::WA_CLICKACTIVE || (action == host::win::WA_ACTIVE && minimized == 0)) {
        SetSystemActive(true);
        MinimizeFromFullScreen(true);
    }
    // Runs for every activation message, so the clip follows the new activity.
    UpdateCursorClip();
}

bool WindowWin32::OnSetCursor(const WindowMessage& message) {
    // The low word of lParam is the hit-test code; only the client area gets the engine's cursor,
    // and the frame is left to the default procedure.
    if (static_cast<host::win::LResult>(host::win::LowWord(message.lParam)) != host::win::HTCLIENT) {
        return false;
    }
    host::win::SetCursor(GetClientAreaCursor());
    return true;
}

host::win::CursorHandle WindowWin32::GetClientAreaCursor() const {
    if (waiting_) {
        return host::win::LoadWaitCursor();
    }
    // An inactive window shows the arrow even when the engine has hidden the cursor.
    return IsActive() ? clientCursor_ : defaultCursor_;
}

// A window that made way for others comes back when it is restored (from the task bar),
// even when the desktop does not activate it.
void WindowWin32::OnWindowPosChanged(const WindowMessage& message) {
    // Acts only on a non-null WINDOWPOS for an inactive window that MinimizeFromFullScreen
    // minimized.
    if (message.lParam == 0 || IsActive() || !minimizedFromFullScreen_) {
        return;
    }
    const auto* position = reinterpret_cast<const host::win::WindowPos*>(message.lParam);
    // A frame change on a non-iconic window is taken as the restore. The WM_ACTIVATE sent here has
    // WA_ACTIVE and a zero high word, so OnActivate reactivates the window and retakes the
    // monitor.
    if ((position->flags & host::win::SWP_FRAMECHANGED) != 0 && !host::win::IsIconic(handle_)) {
        host::win::SendMessage(handle_, host::win::WM_ACTIVATE, host::win::WA_ACTIVE, 0);
    }
}

bool WindowWin32::OnSystemCommand(const WindowMessage& message) {
    // The system uses the low four bits of a system command, so they are masked off before
    // comparing.
    const host::win::WParam command = message.wParam & ~host::win::WParam{0xF};
    if (command == host::win::SC_MAXIMIZE) {
        GetDebugLog(LogSeverityInfo) << "Window want to maximize.";
        Fire(&WindowEventSink::OnMaximizeRequest, this);
        return true;
    }
    // Swallowing SC_KEYMENU keeps the system menu loop, and the inactivity it brings, from
    // starting.
    if (command == host::win::SC_KEYMENU) {
        GetDebugLog(LogSeverityInfo) << "Eat window system menu.";
        return true;
    }
    return false;
}

}  // namespace kol::impl
