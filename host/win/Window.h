#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "host/win/Types.h"

// Window classes and windows. A window belongs to the thread that made it: its
// messages go into that thread's queue, and only that thread may send to it.
namespace host::win {

// False when the name is empty, the procedure missing or the class registered already.
bool RegisterClass(const std::string& className, WindowProc procedure);
// False when the class is unknown or still has windows.
bool UnregisterClass(const std::string& className);

// Makes a hidden window of a registered class. The rectangle is the outer window
// rectangle (see AdjustWindowRect); a full-screen window covers the monitor nearest to
// it instead. The class's procedure gets WM_NCCREATE first, its lParam pointing at a
// CreateParams record with createParam; answering 0 refuses the window. None on failure.
// The graphics say what will draw into it.
WindowHandle CreateWindow(const std::string& className, const std::string& title, WindowStyle style,
                          const kol::IntRect& windowRect, void* createParam,
                          WindowGraphics graphics = WindowGraphics::OpenGL);
// Makes a child window of a registered class inside a window of the calling thread, as
// a host program does for the engine to draw in. It exists only in the desktop's
// records (no platform window), at a client rectangle in the parent's client
// coordinates. WM_NCCREATE as for CreateWindow. None on failure.
WindowHandle CreateChildWindow(WindowHandle parent, const std::string& className, const std::string& title,
                               const kol::IntRect& clientRect, void* createParam);
// Destroys the window's child windows first, then sends WM_NCDESTROY as the window's
// last message; the handle is invalid afterwards.
bool DestroyWindow(WindowHandle window);
// True for a window of this process, and for a window of another process found by
// FindWindow while that process still runs.
bool IsWindow(WindowHandle window);

// SW_HIDE, SW_SHOW, SW_MINIMIZE or SW_RESTORE; answers whether the window was visible before.
// For a window of another process only SW_RESTORE works: the request goes to that process.
bool ShowWindow(WindowHandle window, int command);
bool IsIconic(WindowHandle window);

// Switches between the captioned and the full-screen style. Leaving full screen keeps
// the window over its monitor until SetWindowPos places it.
bool SetWindowStyle(WindowHandle window, WindowStyle style);
std::optional<WindowStyle> GetWindowStyle(WindowHandle window);
// Moves and sizes the window to an outer window rectangle; a full-screen window moves to
// the monitor nearest to the rectangle. A child window takes the rectangle in its
// parent's client coordinates and is sent WM_WINDOWPOSCHANGED at once.
bool SetWindowPos(WindowHandle window, const kol::IntRect& windowRect);
// The outer window rectangle in screen coordinates.
bool GetWindowRect(WindowHandle window, kol::IntRect& rect);
// The client area: (0, 0, width, height).
bool GetClientRect(WindowHandle window, kol::IntRect& rect);
bool ClientToScreen(WindowHandle window, Point& point);
// Widens a client rectangle to the outer rectangle of a window of the style.
bool AdjustWindowRect(kol::IntRect& rect, WindowStyle style);

bool SetWindowText(WindowHandle window, const std::string& text);
// Shows a picture over the client area (how a software renderer presents): at its own
// size where the client area has its size, else in its own shape, scaled and centred
// between black bars. The changed rectangles, in the picture's pixels, are where it may
// differ from the picture presented before (none: nowhere); the window is sent the whole
// picture whenever it needs it (its first picture, an expose, a new size).
bool PresentWindowFrame(WindowHandle window, const PixelFrame& frame, std::span<const kol::IntRect> changed);
std::string GetWindowText(WindowHandle window);

// One pointer of the caller's per window; answers the previous one.
void* SetWindowUserData(WindowHandle window, void* data);
void* GetWindowUserData(WindowHandle window);

// Replaces the window's procedure (subclassing) and answers the previous one; none for
// a gone window or a missing procedure.
WindowProc SetWindowProc(WindowHandle window, WindowProc procedure);
WindowProc GetWindowProc(WindowHandle window);
// Calls a procedure that a subclassing procedure replaced; 0 without a procedure.
LResult CallWindowProc(WindowProc procedure, WindowHandle window, std::uint32_t message, WParam wParam,
                       LParam lParam);

// Brings the window to the front and gives it the keyboard. For a window of another
// process the request goes to that process.
bool SetForegroundWindow(WindowHandle window);

// Takes the class's single-instance lock for this process ahead of its first window, so that
// another process starting meanwhile finds this one: true when this process holds the lock
// (already or now), false when another process holds it, no driver runs or the lookup is off.
// The lock is kept, windows or not, until the driver stops.
bool ClaimInstance(const std::string& className);

// A window of the class: one of this process, else one of another process of this
// user that registered the class (the single-instance lookup). None when there is none.
WindowHandle FindWindow(const std::string& className);

// Marks the whole client area for repainting: WM_PAINT comes when the queue is empty,
// until the area is validated (DefWindowProc's WM_PAINT validates it).
bool InvalidateRect(WindowHandle window);
bool ValidateRect(WindowHandle window);

// Asks for one WM_MOUSELEAVE when the pointer leaves the client area (posted at once
// when it is outside already).
bool TrackMouseLeave(WindowHandle window);

// What a window does with a message its procedure leaves alone (docs/host-win.md).
LResult DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);

}  // namespace host::win
