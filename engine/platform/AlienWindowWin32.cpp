/*
 * Wraps a host program's child window by subclassing it. The constructor checks the window, stores
 * the object in its user data and installs AlienWindowProc. AlienWindowProc passes each message to
 * HandleMessage, and forwards unhandled ones to the host's procedure through
 * CallPreviousProcedure. Size and focus messages become window events and a mode re-read, paint
 * fires OnPaint, and other messages go to the input handler. The destructor restores the user data
 * and the procedure.
 */
#include "engine/platform/AlienWindowWin32.h"

#include <algorithm>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "host/win/Cursor.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol::impl {

namespace {

// This is the prefix of both construction errors.
constexpr const char* kCreationError = "Error creating alien window.";

}  // namespace

// Host windows carry no class cursor on this desktop, so the host's cursor is the arrow.
AlienWindowWin32::AlienWindowWin32(host::win::WindowHandle hostWindow)
    : hostWindow_(hostWindow), hostCursor_(host::win::LoadArrowCursor()) {
    // Both checks run before the window is changed, so a throw leaves the host window as it was.
    if (host::win::GetWindowStyle(hostWindow_) != host::win::WindowStyle::Child) {
        ThrowException(std::string(kCreationError) + " Only child window can be subclassed.");
    }
    if (void* userData = host::win::GetWindowUserData(hostWindow_); userData != nullptr) {
        std::ostringstream message;
        message << kCreationError << " Specified window is already subclassed."
                << " Window: 0x" << std::hex << static_cast<std::uint32_t>(hostWindow_) << std::dec
                << ", UserData: " << reinterpret_cast<std::uintptr_t>(userData) << ".";
        ThrowException(message);
    }
    // The user data is set before the procedure is replaced, so AlienWindowProc finds the object
    // on the first message it gets.
    host::win::SetWindowUserData(hostWindow_, this);
    previousProcedure_ = host::win::SetWindowProc(hostWindow_, AlienWindowProc);
    videoMode_ = ReadVideoMode();
}

AlienWindowWin32::~AlienWindowWin32() {
    host::win::SetWindowUserData(hostWindow_, nullptr);
    host::win::SetWindowProc(hostWindow_, previousProcedure_);
}

void AlienWindowWin32::SetTitle(const std::string& title) {
    host::win::SetWindowText(hostWindow_, title);
    Fire(&WindowEventSink::OnWindowTitleChanged, this);
}

std::string AlienWindowWin32::GetTitle() const {
    return host::win::GetWindowText(hostWindow_);
}

void AlienWindowWin32::ShowSystemCursor(bool show) {
    if (show == systemCursorShown_) {
        return;
    }
    systemCursorShown_ = show;
    host::win::Point point;
    // The arrow is set at once only when showing the cursor and the pointer is over the client
    // area. Otherwise the cursor changes at the next cursor message, which is left to the host's
    // procedure.
    if (show && host::win::GetCursorPos(point) &&
        host::win::SendMessage(hostWindow_, host::win::WM_NCHITTEST, 0,
                               host::win::MakeLParam(point.x, point.y)) == host::win::HTCLIENT) {
        host::win::SetCursor(hostCursor_);
    }
}

void AlienWindowWin32::SetCursorPosition(int x, int y) {
    host::win::Point point{x, y};
    // The system wants screen coordinates, while the input handler keeps the client position it
    // was given.
    host::win::ClientToScreen(hostWindow_, point);
    host::win::SetCursorPos(point);
    GetInputHandler().SetMousePosition(x, y);
}

bool AlienWindowWin32::HandleMessage(WindowMessage& message) {
    switch (message.message) {
        case host::win::WM_SIZE:
            OnSize();
            return false;
        case host::win::WM_SETFOCUS:
            SetFocus(true);
            return false;
        case host::win::WM_KILLFOCUS:
            SetFocus(false);
            return false;
        case host::win::WM_PAINT:
            // The host paints after OnPaint. Validating the rect afterwards stops further paint
            // messages for that area. Returning true keeps AlienWindowProc from calling the host's
            // procedure a second time.
            Fire(&WindowEventSink::OnPaint, this);
            CallPreviousProcedure(message);
            host::win::ValidateRect(hostWindow_);
            return true;
        case host::win::WM_SETCURSOR:
            return false;
        default:
            // Input messages are read here and still reach the host's procedure.
            GetInputHandler().TranslateMessage(message, focus_);
            return false;
    }
}

host::win::LResult AlienWindowWin32::CallPreviousProcedure(const WindowMessage& message) const {
    return host::win::CallWindowProc(previousProcedure_, message.window, message.message, message.wParam,
                                     message.lParam);
}

// The host decides the size; listeners learn of it as of a mode change they cannot refuse.
void AlienWindowWin32::OnSize() {
    videoMode_ = ReadVideoMode();
    // Without this catch, an exception from a listener would escape through the window procedure.
    try {
        Fire(&WindowEventSink::OnWindowModeChanged, this, WindowModeRecord{videoMode_, false, false});
        Fire(&WindowEventSink::OnWindowResized, this, kWindowSizeChanged);
    } catch (const Exception&) {
        // Logged when it was made; the host's own handling of the message goes on.
    }
}

// The keyboard keeps its own focus flag on, so keys count whenever the host window gets
// them; but keys held when the host window loses the focus are released, so that none
// stays down for a listener.
void AlienWindowWin32::SetFocus(bool focus) {
    if (!focus) {
        // Keys are released on every loss of focus, even when the window was already unfocused,
        // before the unchanged-focus return.
        ReleaseAllKeys(GetInput().GetKeyboard());
    }
    if (focus == focus_) {
        return;
    }
    focus_ = focus;
    Fire(&WindowEventSink::OnActivityChanged, this);
}

VideoMode AlienWindowWin32::ReadVideoMode() const {
    IntRect client;
    host::win::GetClientRect(hostWindow_, client);
    // A minimised or empty client area gives 0 x 0, which becomes a 1 x 1 mode, so the size is
    // never zero.
    return VideoMode{std::max(1, client.Width()), std::max(1, client.Height()), 32};
}

host::win::LResult AlienWindowProc(host::win::WindowHandle window, std::uint32_t message,
                                   host::win::WParam wParam, host::win::LParam lParam) {
    auto* alien = static_cast<AlienWindowWin32*>(host::win::GetWindowUserData(window));
    // A window whose user data is empty, for example after the destructor cleared it, gets 0 and
    // no handling.
    if (alien == nullptr) {
        return 0;
    }
    WindowMessage record{window, message, wParam, lParam, 0};
    if (alien->HandleMessage(record)) {
        return 0;
    }
    return alien->CallPreviousProcedure(record);
}

}  // namespace kol::impl
