#include "host/win/SdlDriver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "host/win/Desktop.h"
#include "host/win/FrameScaling.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/PrivateFolder.h"
#include "host/win/SdlKeyTable.h"
#include "host/win/SdlMessageBox.h"
#include "host/win/Window.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_WIN_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HOST_WIN_LEAK_CHECKED 1
#endif

namespace host::win {

namespace {

kol::IntRect ToRect(const SDL_Rect& rect) {
    return kol::IntRect{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

// Where a frame shows in a window's output of another size (a full-screen window
// over a monitor whose mode is not the frame's): in its own shape, centred, its
// edges rounded to whole pixels, where the engine maps the pointer through it.
SDL_Rect PlaceFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    const kol::FloatRect output{0.0f, 0.0f, static_cast<float>(outputWidth),
                                static_cast<float>(outputHeight)};
    const kol::IntRect placed = kol::RoundRect(
        kol::FitAspectRect(output, static_cast<float>(frameWidth), static_cast<float>(frameHeight)));
    return SDL_Rect{placed.left, placed.top, placed.Width(), placed.Height()};
}

// Paints black what the frame's place leaves of the surface.
bool FillBars(SDL_Surface* surface, const SDL_Rect& place) {
    const int right = place.x + place.w;
    const int bottom = place.y + place.h;
    const SDL_Rect bars[] = {{0, 0, surface->w, place.y},
                             {0, bottom, surface->w, surface->h - bottom},
                             {0, place.y, place.x, place.h},
                             {right, place.y, surface->w - right, place.h}};
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0 && SDL_FillRect(surface, &bar, black) != 0) {
            return false;
        }
    }
    return true;
}

// The whole frame into its place: copied, or scaled (nearest texel) where the place has another size.
bool CopyFrame(SDL_Surface* source, SDL_Surface* surface, const SDL_Rect& place) {
    SDL_Rect to = place;
    if (place.w == source->w && place.h == source->h) {
        return SDL_BlitSurface(source, nullptr, surface, &to) == 0;
    }
    return SDL_BlitScaled(source, nullptr, surface, &to) == 0;
}

// The changed rectangles of a frame shown at its own size, copied into their place and sent alone.
bool CopyChangedRects(SDL_Window* window, SDL_Surface* source, SDL_Surface* surface, const SDL_Rect& place,
                      std::span<const kol::IntRect> changed) {
    if (changed.empty()) {
        return true;
    }
    std::vector<SDL_Rect> sent;
    for (const kol::IntRect& rect : changed) {
        SDL_Rect from{rect.left, rect.top, rect.Width(), rect.Height()};
        SDL_Rect to{place.x + rect.left, place.y + rect.top, rect.Width(), rect.Height()};
        sent.push_back(to);
        if (SDL_BlitSurface(source, &from, surface, &to) != 0) {
            return false;
        }
    }
    return SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size())) == 0;
}

// The changed rectangles of a frame scaled into its place, each scaled alone into the pixels that
// show it, which SDL's scaled blit of the whole frame would set the same, and sent alone.
bool CopyScaledChangedRects(SDL_Window* window, const PixelFrame& frame, SDL_Surface* surface,
                            const SDL_Rect& place, std::span<const kol::IntRect> changed) {
    const FrameScaling scaling(frame.width, frame.height, place.w, place.h);
    std::vector<SDL_Rect> sent;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    auto* placed = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(place.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(place.x) * 4;
    for (const kol::IntRect& rect : changed) {
        const kol::IntRect shown = scaling.ToPlace(rect);
        if (shown.left < shown.right && shown.top < shown.bottom) {
            scaling.Copy(frame, shown, placed, surface->pitch);
            sent.push_back({place.x + shown.left, place.y + shown.top, shown.Width(), shown.Height()});
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return sent.empty() ||
           SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size())) == 0;
}

// SDL counts a 4-byte pixel of 24 used bits as 24 bits; the desktop calls it 32.
int ColorBits(Uint32 format) {
    return SDL_BYTESPERPIXEL(format) == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(format));
}

DisplayMode ToDisplayMode(const SDL_DisplayMode& mode) {
    return DisplayMode{mode.w, mode.h, ColorBits(mode.format), mode.refresh_rate};
}

int ToDisplayIndex(MonitorHandle monitor) {
    return static_cast<int>(static_cast<std::uint32_t>(monitor)) - 1;
}

// Names the desktop gives twice get the monitor's number.
std::string MakeDeviceName(int index) {
    const char* name = SDL_GetDisplayName(index);
    const std::string text = name != nullptr ? name : "Display";
    for (int other = 0; other < SDL_GetNumVideoDisplays(); ++other) {
        const char* otherName = SDL_GetDisplayName(other);
        if (other != index && otherName != nullptr && text == otherName) {
            return text + " " + std::to_string(index + 1);
        }
    }
    return text;
}

void PlaceWindow(SDL_Window* window, const kol::IntRect& client) {
    SDL_SetWindowPosition(window, client.left, client.top);
    SDL_SetWindowSize(window, std::max(1, client.Width()), std::max(1, client.Height()));
}

// A frameless window over the monitor works without a window manager; the full-screen
// flag asks a window manager to keep panels and other windows off it.
void EnterFullScreen(SDL_Window* window, const kol::IntRect& monitor) {
    SDL_SetWindowBordered(window, SDL_FALSE);
    PlaceWindow(window, monitor);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool IsFullScreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The window's pixel format is fixed when X makes it, so what an OpenGL context on
// it needs is asked for first: double buffered, no depth or stencil buffer, the
// compatibility profile of the fixed-function renderer.
void RequestOpenGLPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// A window for OpenGL where the system offers OpenGL, else a plain one. Making an OpenGL
// window loads the OpenGL driver (Mesa: some 200 ms and 60 MiB), so a window that only
// shows frames drawn in memory is a plain one from the start.
SDL_Window* CreateSdlWindow(const std::string& title, const kol::IntRect& client, WindowGraphics graphics) {
    const int width = std::max(1, client.Width());
    const int height = std::max(1, client.Height());
    if (graphics == WindowGraphics::OpenGL) {
        RequestOpenGLPixelFormat();
        SDL_Window* window = SDL_CreateWindow(title.c_str(), client.left, client.top, width, height,
                                              SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window != nullptr) {
            return window;
        }
        kol::GetDebugLog(kol::LogSeverityWarning) << "SDL cannot make an OpenGL window: " << SDL_GetError();
    }
    return SDL_CreateWindow(title.c_str(), client.left, client.top, width, height, SDL_WINDOW_HIDDEN);
}

kol::IntRect GetSdlClientRect(SDL_Window* window) {
    SDL_Rect rect{};
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.w, &rect.h);
    return ToRect(rect);
}

}  // namespace

SdlDriver::SdlDriver() {
    // SDL turns SIGINT and SIGTERM into a quit event, which asks every window to close, so
    // that the game ends in order. The close button already asks its own window: closing the
    // last one is no quit of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Whether a full-screen window makes way when it loses the focus is the engine's choice.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A frame the software device drew goes into the window through the X server's shared
    // memory. Left to itself, SDL would hand it to OpenGL as a texture and draw it again there
    // each frame: with Mesa's software rasteriser, a fifth of the idle CPU and 30 MiB.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The desktop is X11's: without an X display SDL would quietly take another video
    // driver (Wayland, an off-screen one), whatever SDL_VIDEODRIVER says.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        kol::ThrowException(
            std::string("Failed to start the SDL video driver: there is no X display (DISPLAY is empty)."));
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // SDL keeps the error handler it finds and puts it back before it closes its connections,
    // whose last answers may still report errors about a lost window: the watch's must be that one.
    windowWatch_ = std::make_unique<XWindowWatch>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        kol::ThrowException(std::string("Failed to start the SDL video driver: ") + SDL_GetError());
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    // The X events come along, so that the destruction of a window by another client is seen.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

SdlDriver::~SdlDriver() {
    for (const auto& [window, sdlWindow] : windows_) {
        SDL_DestroyWindow(sdlWindow);
    }
    for (SDL_Cursor* cursor : {arrow_, wait_}) {
        if (cursor != nullptr) {
            SDL_FreeCursor(cursor);
        }
    }
    // With the X server gone, closing SDL's other connection would meet its
    // loss, and Xlib would end the process with status 1: the connections are
    // left to the process's end instead.
    if (!windowWatch_->IsServerGone()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL also closes what SDL opened for every subsystem (its D-Bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
    // SDL's connections are closed: no error about a lost window can come any more.
    windowWatch_.reset();
}

std::vector<MonitorRecord> SdlDriver::ListMonitors() {
    std::vector<MonitorRecord> monitors;
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDL_Rect bounds{};
        SDL_Rect usable{};
        if (SDL_GetDisplayBounds(index, &bounds) != 0) {
            continue;
        }
        if (SDL_GetDisplayUsableBounds(index, &usable) != 0) {
            usable = bounds;
        }
        MonitorInfo info{ToRect(bounds), ToRect(usable), false, MakeDeviceName(index)};
        info.primary = IsPointInRect(Point{0, 0}, info.monitor);
        monitors.push_back(MonitorRecord{MonitorHandle{static_cast<std::uint32_t>(index + 1)}, info});
    }
    return monitors;
}

std::vector<DisplayMode> SdlDriver::ListDisplayModes(MonitorHandle monitor) {
    std::vector<DisplayMode> modes;
    const int index = ToDisplayIndex(monitor);
    const int count = SDL_GetNumDisplayModes(index);
    for (int mode = 0; mode < count; ++mode) {
        SDL_DisplayMode found{};
        if (SDL_GetDisplayMode(index, mode, &found) == 0) {
            modes.push_back(ToDisplayMode(found));
        }
    }
    return modes;
}

std::optional<DisplayMode> SdlDriver::GetDesktopDisplayMode(MonitorHandle monitor) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(ToDisplayIndex(monitor), &mode) != 0) {
        return std::nullopt;
    }
    return ToDisplayMode(mode);
}

// The window manager's frame is known once it has framed a window; until then (and
// without a window manager) there is none.
FrameExtents SdlDriver::GetFrameExtents() {
    for (const auto& [window, sdlWindow] : windows_) {
        const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
        if ((flags & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN)) != 0) {
            continue;
        }
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(sdlWindow, &top, &left, &bottom, &right) == 0 &&
            top + left + bottom + right > 0) {
            frame_ = FrameExtents{left, top, right, bottom};
        }
    }
    return frame_;
}

bool SdlDriver::CreatePlatformWindow(WindowHandle window, const std::string& title, WindowStyle style,
                                     const kol::IntRect& client, WindowGraphics graphics) {
    SDL_Window* sdlWindow = CreateSdlWindow(title, client, graphics);
    if (sdlWindow == nullptr) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "SDL cannot make a window: " << SDL_GetError();
        return false;
    }
    if (style == WindowStyle::FullScreen) {
        EnterFullScreen(sdlWindow, client);
    }
    windows_[window] = sdlWindow;
    windowWatch_->Watch(window, sdlWindow);
    return true;
}

void SdlDriver::DestroyPlatformWindow(WindowHandle window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return;
    }
    shown_.erase(window);
    windowWatch_->Forget(window, found->second);
    SDL_DestroyWindow(found->second);
    windows_.erase(found);
}

void SdlDriver::SetTitle(WindowHandle window, const std::string& title) {
    if (SDL_Window* sdlWindow = FindSdlWindow(window)) {
        SDL_SetWindowTitle(sdlWindow, title.c_str());
    }
}

void SdlDriver::SetStyle(WindowHandle window, WindowStyle style, const kol::IntRect& client) {
    SDL_Window* sdlWindow = FindSdlWindow(window);
    if (sdlWindow == nullptr) {
        return;
    }
    NeedWholeFrame(window);
    if (style == WindowStyle::FullScreen) {
        EnterFullScreen(sdlWindow, client);
        return;
    }
    SDL_SetWindowFullscreen(sdlWindow, 0);
    SDL_SetWindowBordered(sdlWindow, SDL_TRUE);
    PlaceWindow(sdlWindow, client);
}

void SdlDriver::SetClientRect(WindowHandle window, const kol::IntRect& client) {
    SDL_Window* sdlWindow = FindSdlWindow(window);
    if (sdlWindow == nullptr) {
        return;
    }
    NeedWholeFrame(window);
    if (!IsFullScreen(sdlWindow)) {
        PlaceWindow(sdlWindow, client);
        return;
    }
    if (GetSdlClientRect(sdlWindow) != client) {
        SDL_SetWindowFullscreen(sdlWindow, 0);
        EnterFullScreen(sdlWindow, client);
    }
}

kol::IntRect SdlDriver::GetClientRect(WindowHandle window) {
    SDL_Window* sdlWindow = FindRecordedSdlWindow(window);
    return sdlWindow != nullptr ? GetSdlClientRect(sdlWindow) : kol::IntRect{};
}

void SdlDriver::Show(WindowHandle window, int command) {
    SDL_Window* sdlWindow = FindSdlWindow(window);
    if (sdlWindow == nullptr) {
        return;
    }
    switch (command) {
        case SW_HIDE:
            SDL_HideWindow(sdlWindow);
            break;
        case SW_SHOW:
            SDL_ShowWindow(sdlWindow);
            break;
        case SW_MINIMIZE:
            SDL_MinimizeWindow(sdlWindow);
            break;
        case SW_RESTORE:
            SDL_ShowWindow(sdlWindow);
            SDL_RestoreWindow(sdlWindow);
            break;
        default:
            break;
    }
}

WindowState SdlDriver::GetState(WindowHandle window) {
    SDL_Window* sdlWindow = FindRecordedSdlWindow(window);
    if (sdlWindow == nullptr) {
        return WindowState{};
    }
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
    return WindowState{(flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0,
                       (flags & SDL_WINDOW_MINIMIZED) != 0, (flags & SDL_WINDOW_MAXIMIZED) != 0};
}

bool SdlDriver::BringToFront(WindowHandle window) {
    SDL_Window* sdlWindow = FindSdlWindow(window);
    if (sdlWindow == nullptr) {
        return false;
    }
    SDL_RaiseWindow(sdlWindow);
    return true;
}

std::optional<Point> SdlDriver::GetCursorPos() {
    Point point;
    SDL_GetGlobalMouseState(&point.x, &point.y);
    return point;
}

bool SdlDriver::SetCursorPos(const Point& point) {
    return SDL_WarpMouseGlobal(point.x, point.y) == 0;
}

// The engine sets the cursor on every mouse move; only a change reaches the X server.
void SdlDriver::ShowCursor(SystemCursor shape) {
    if (cursorShape_ == shape) {
        return;
    }
    cursorShape_ = shape;
    if (shape == SystemCursor::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    const bool waiting = shape == SystemCursor::Wait;
    SDL_Cursor*& cursor = waiting ? wait_ : arrow_;
    if (cursor == nullptr) {
        cursor = SDL_CreateSystemCursor(waiting ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    }
    if (cursor != nullptr) {
        SDL_SetCursor(cursor);
    }
    SDL_ShowCursor(SDL_ENABLE);
}

// SDL confines the pointer per window: the clip goes to the window that shares most of it.
bool SdlDriver::SetCursorClip(const std::optional<kol::IntRect>& clip) {
    for (const auto& [window, sdlWindow] : windows_) {
        if (!windowWatch_->IsLost(window)) {
            SDL_SetWindowMouseRect(sdlWindow, nullptr);
        }
    }
    if (!clip) {
        return true;
    }
    SDL_Window* best = nullptr;
    SDL_Rect bestRect{};
    for (const auto& [window, sdlWindow] : windows_) {
        if (windowWatch_->IsLost(window)) {
            continue;
        }
        const kol::IntRect client = GetSdlClientRect(sdlWindow);
        const int left = std::max(client.left, clip->left);
        const int top = std::max(client.top, clip->top);
        const int right = std::min(client.right, clip->right);
        const int bottom = std::min(client.bottom, clip->bottom);
        const SDL_Rect shared{left - client.left, top - client.top, right - left, bottom - top};
        if (shared.w > 0 && shared.h > 0 && shared.w * shared.h > bestRect.w * bestRect.h) {
            best = sdlWindow;
            bestRect = shared;
        }
    }
    return best != nullptr && SDL_SetWindowMouseRect(best, &bestRect) == 0;
}

void SdlDriver::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event);
    }
    CloseLostWindows();
}

void SdlDriver::WaitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SdlDriver::Wake() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

int SdlDriver::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                              unsigned style) {
    return ShowSdlMessageBox(FindSdlWindow(owner), text, caption, style);
}

std::optional<std::filesystem::path> SdlDriver::GetInstanceFolder() {
    return FindPrivateRuntimeFolder();
}

// The frame goes straight into the window's surface (on X11 an image in memory shared with
// the server) and only the changed rectangles are sent, unless the window needs all of it.
// A frame whose place in the window has another size is scaled in by its changed rectangles too.
bool SdlDriver::PresentFrame(WindowHandle window, const PixelFrame& frame,
                             std::span<const kol::IntRect> changed) {
    SDL_Window* sdlWindow = FindSdlWindow(window);
    if (sdlWindow == nullptr) {
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (surface == nullptr) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "SDL cannot present into a window: " << SDL_GetError();
        return false;
    }
    Shown& shown = shown_[window];
    const bool whole = shown.needsWholeFrame || shown.surface != surface || shown.frameWidth != frame.width ||
                       shown.frameHeight != frame.height;
    if (!whole && changed.empty()) {
        return true;
    }
    shown = Shown{surface, frame.width, frame.height, true};
    // The frame's bytes B, G, R, X are SDL's little-endian XRGB8888.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.pixels), frame.width, frame.height,
                                           32, frame.pitch, SDL_PIXELFORMAT_RGB888);
    if (source == nullptr) {
        return false;
    }
    const SDL_Rect place = PlaceFrame(frame.width, frame.height, surface->w, surface->h);
    const bool scaled = place.w != frame.width || place.h != frame.height;
    bool shownAll = false;
    // A scaled window's surface of the frame's own pixel format takes the changed rectangles alone.
    const bool scalesRects = surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (whole || (scaled && !scalesRects)) {
        shownAll = FillBars(surface, place) && CopyFrame(source, surface, place) &&
                   SDL_UpdateWindowSurface(sdlWindow) == 0;
    } else if (scaled) {
        shownAll = CopyScaledChangedRects(sdlWindow, frame, surface, place, changed);
    } else {
        shownAll = CopyChangedRects(sdlWindow, source, surface, place, changed);
    }
    SDL_FreeSurface(source);
    shown.needsWholeFrame = !shownAll;
    return shownAll;
}

void SdlDriver::NeedWholeFrame(WindowHandle window) {
    if (const auto found = shown_.find(window); found != shown_.end()) {
        found->second.needsWholeFrame = true;
    }
}

SDL_Window* SdlDriver::FindSdlWindow(WindowHandle window) const {
    return windowWatch_->IsLost(window) ? nullptr : FindRecordedSdlWindow(window);
}

SDL_Window* SdlDriver::FindRecordedSdlWindow(WindowHandle window) const {
    const auto found = windows_.find(window);
    return found != windows_.end() ? found->second : nullptr;
}

WindowHandle SdlDriver::FindWindowOfSdlId(Uint32 id) const {
    for (const auto& [window, sdlWindow] : windows_) {
        if (SDL_GetWindowID(sdlWindow) == id) {
            return window;
        }
    }
    return kNoWindow;
}

void SdlDriver::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text);
            break;
        case SDL_MOUSEMOTION:
            TranslateMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event.button);
            break;
        case SDL_DISPLAYEVENT:
            for (auto& [window, shown] : shown_) {
                shown.needsWholeFrame = true;
            }
            BroadcastDisplayChange();
            break;
        case SDL_QUIT:
            for (const auto& [window, sdlWindow] : windows_) {
                QueueSentMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            break;
        case SDL_SYSWMEVENT:
            windowWatch_->Notice(*event.syswm.msg);
            break;
        default:
            break;
    }
}

// The loss of a window is a close request: the program ends in order, as when
// the window's close button is pressed.
void SdlDriver::CloseLostWindows() {
    for (const WindowHandle window : windowWatch_->TakeLostWindows()) {
        QueueSentMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void SdlDriver::TranslateWindowEvent(const SDL_WindowEvent& event) {
    const WindowHandle window = FindWindowOfSdlId(event.windowID);
    if (window == kNoWindow) {
        return;
    }
    const WParam minimized = GetState(window).minimized ? 1 : 0;
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            NeedWholeFrame(window);
            InvalidateRect(window);
            break;
        case SDL_WINDOWEVENT_MOVED:
            SendPositionChange(window, SWP_NOSIZE);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            NeedWholeFrame(window);
            SendPositionChange(window, SWP_NOMOVE);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            NeedWholeFrame(window);
            SendPositionChange(window, SWP_FRAMECHANGED);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            NotifyMouseLeft(window);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            QueueSentMessage(window, WM_ACTIVATE, WA_ACTIVE | minimized << 16, 0);
            QueueSentMessage(window, WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            QueueSentMessage(window, WM_ACTIVATE, WA_INACTIVE | minimized << 16, 0);
            QueueSentMessage(window, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            QueueSentMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
    }
}

void SdlDriver::TranslateKey(const SDL_KeyboardEvent& event) {
    const WindowHandle window = FindWindowOfSdlId(event.windowID);
    const auto code = MapSdlScancode(event.keysym.scancode);
    if (window == kNoWindow || !code) {
        return;
    }
    const bool released = event.type == SDL_KEYUP;
    const bool isAlt = code->virtualKey == VK_MENU;
    const bool altDown = (event.keysym.mod & KMOD_ALT) != 0 || (isAlt && !released);
    const bool system = altDown || isAlt || code->virtualKey == VK_F10;
    const LParam lParam = MakeKeyLParam(
        KeyParams{code->scanCode, code->extended, altDown, released || event.repeat != 0, released});
    const std::uint32_t message =
        released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    PostMessage(window, message, static_cast<WParam>(code->virtualKey), lParam);
    if (!released) {
        lastKeyLParam_ = lParam;
    }
}

// The characters of a key carry that key's lParam, as when they are made from its key-down.
void SdlDriver::TranslateText(const SDL_TextInputEvent& event) {
    const WindowHandle window = FindWindowOfSdlId(event.windowID);
    // With the left Alt held a key makes a system character, which the desktop does not offer.
    if (window == kNoWindow || (SDL_GetModState() & KMOD_LALT) != 0) {
        return;
    }
    for (const char16_t unit : kol::Utf8ToWide(event.text)) {
        PostMessage(window, WM_CHAR, unit, lastKeyLParam_);
    }
}

void SdlDriver::TranslateMouseMotion(const SDL_MouseMotionEvent& event) {
    const WindowHandle window = FindWindowOfSdlId(event.windowID);
    if (window == kNoWindow) {
        return;
    }
    mouseButtons_ = ((event.state & SDL_BUTTON_LMASK) != 0 ? MK_LBUTTON : 0) |
                    ((event.state & SDL_BUTTON_MMASK) != 0 ? MK_MBUTTON : 0) |
                    ((event.state & SDL_BUTTON_RMASK) != 0 ? MK_RBUTTON : 0);
    QueueSentMessage(window, WM_SETCURSOR, static_cast<WParam>(window), MakeLParam(HTCLIENT, WM_MOUSEMOVE));
    PostMessage(window, WM_MOUSEMOVE, GetMouseKeys(), MakeLParam(event.x, event.y));
}

void SdlDriver::TranslateMouseButton(const SDL_MouseButtonEvent& event) {
    const WindowHandle window = FindWindowOfSdlId(event.windowID);
    if (window == kNoWindow) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    unsigned flag = 0;
    std::uint32_t message = 0;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            flag = MK_LBUTTON;
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            flag = MK_MBUTTON;
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            flag = MK_RBUTTON;
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        default:
            return;
    }
    mouseButtons_ = down ? (mouseButtons_ | flag) : (mouseButtons_ & ~flag);
    PostMessage(window, message, GetMouseKeys(), MakeLParam(event.x, event.y));
}

void SdlDriver::SendPositionChange(WindowHandle window, std::uint32_t flags) {
    kol::IntRect rect;
    if (!GetWindowRect(window, rect)) {
        return;
    }
    const WindowPos position{window,       rect.left,     rect.top,
                             rect.Width(), rect.Height(), flags | SWP_NOZORDER | SWP_NOACTIVATE};
    QueueSentMessage(window, WM_WINDOWPOSCHANGED, 0, 0, position);
}

WParam SdlDriver::GetMouseKeys() const {
    const SDL_Keymod modifiers = SDL_GetModState();
    return mouseButtons_ | ((modifiers & KMOD_SHIFT) != 0 ? MK_SHIFT : 0) |
           ((modifiers & KMOD_CTRL) != 0 ? MK_CONTROL : 0);
}

std::unique_ptr<Driver> MakeSdlDriver() {
    return std::make_unique<SdlDriver>();
}

}  // namespace host::win

#if defined(HOST_WIN_LEAK_CHECKED)
// SDL leaves libdbus's process-wide state in place at its end on purpose (shutting D-Bus
// down would break other users of it in the process), so the leak checker is told to
// expect it wherever the SDL driver is linked in. Mesa's OpenGL driver likewise keeps
// per-display state to the end of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:_dri.so\nleak:libGLX_mesa.so\n";
}
#endif
