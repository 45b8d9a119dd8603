#include "host/win/XWindowWatch.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <mutex>
#include <string>

#include "engine/core/base/Log.h"

namespace host::win {

namespace {

// Guards the current watch and everything it holds: the handlers run on
// whichever thread met the error. No Xlib call is made under it, as one may
// call a handler.
std::mutex watchMutex;
XWindowWatch* currentWatch = nullptr;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

}  // namespace

struct XWindowWatchHandlers {
    static int OnError(Display* display, XErrorEvent* error) {
        XErrorHandler previous = nullptr;
        {
            const std::lock_guard lock(watchMutex);
            if (currentWatch != nullptr && currentWatch->TakeError(error->resourceid, error->error_code)) {
                return 0;
            }
            previous = previousErrorHandler;
        }
        return previous != nullptr ? previous(display, error) : 0;
    }

    // Xlib's own handler would print that the connection broke; the log says it instead.
    static int OnIOError(Display* /*display*/) {
        const std::lock_guard lock(watchMutex);
        if (currentWatch != nullptr) {
            currentWatch->LoseConnection();
        }
        return 0;
    }

    // Returning keeps the process: Xlib marks the display dead, and every later
    // call on it does nothing.
    static void OnIOErrorExit(Display* /*display*/, void* /*data*/) {}
};

XWindowWatch::XWindowWatch() {
    const std::lock_guard lock(watchMutex);
    currentWatch = this;
    previousErrorHandler = XSetErrorHandler(&XWindowWatchHandlers::OnError);
    previousIOErrorHandler = XSetIOErrorHandler(&XWindowWatchHandlers::OnIOError);
}

XWindowWatch::~XWindowWatch() {
    const std::lock_guard lock(watchMutex);
    const XErrorHandler replaced = XSetErrorHandler(previousErrorHandler);
    if (replaced != &XWindowWatchHandlers::OnError) {
        XSetErrorHandler(replaced);
    }
    const XIOErrorHandler replacedIO = XSetIOErrorHandler(previousIOErrorHandler);
    if (replacedIO != &XWindowWatchHandlers::OnIOError) {
        XSetIOErrorHandler(replacedIO);
    }
    currentWatch = nullptr;
}

void XWindowWatch::Watch(WindowHandle window, SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    XSetIOErrorExitHandler(info.info.x11.display, &XWindowWatchHandlers::OnIOErrorExit, nullptr);
    const std::lock_guard lock(watchMutex);
    display_ = info.info.x11.display;
    windows_[info.info.x11.window] = window;
    everWatched_.insert(info.info.x11.window);
    if (connectionLost_) {
        Lose(info.info.x11.window);
    }
}

void XWindowWatch::Forget(WindowHandle window, SDL_Window* sdlWindow) {
    Display* display = nullptr;
    unsigned long xWindow = 0;
    {
        const std::lock_guard lock(watchMutex);
        for (const auto& [id, watched] : windows_) {
            if (watched == window && lost_.contains(id)) {
                display = display_;
                xWindow = id;
            }
        }
        std::erase_if(windows_, [window](const auto& entry) { return entry.second == window; });
        lostWindows_.erase(window);
        std::erase(unreported_, window);
    }
    if (display != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) != 0) {
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = display;
        unmapped.xunmap.event = xWindow;
        unmapped.xunmap.window = xWindow;
        XPutBackEvent(display, &unmapped);
    }
}

void XWindowWatch::Notice(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) {
        return;
    }
    const std::lock_guard lock(watchMutex);
    Lose(message.msg.x11.event.xdestroywindow.window);
}

bool XWindowWatch::IsLost(WindowHandle window) const {
    const std::lock_guard lock(watchMutex);
    return lostWindows_.contains(window);
}

std::vector<WindowHandle> XWindowWatch::TakeLostWindows() {
    const std::lock_guard lock(watchMutex);
    std::vector<WindowHandle> lost;
    lost.swap(unreported_);
    return lost;
}

bool XWindowWatch::IsServerGone() const {
    std::string displayName;
    {
        const std::lock_guard lock(watchMutex);
        if (!connectionLost_ || display_ == nullptr) {
            return false;
        }
        displayName = DisplayString(display_);
    }
    Display* probe = XOpenDisplay(displayName.c_str());
    if (probe == nullptr) {
        return true;
    }
    XCloseDisplay(probe);
    return false;
}

// A request on a window the server no longer has fails with one of the first
// two. Once a window is lost, the requests on what SDL made for it (its
// graphics context, which the server refused to make on the gone window) fail
// too: those errors are taken as well, as the program is ending.
bool XWindowWatch::TakeError(unsigned long resource, unsigned char errorCode) {
    if ((errorCode == BadWindow || errorCode == BadDrawable) && everWatched_.contains(resource)) {
        Lose(resource);
        return true;
    }
    return !lost_.empty();
}

void XWindowWatch::LoseConnection() {
    if (connectionLost_) {
        return;
    }
    connectionLost_ = true;
    kol::GetDebugLog(kol::LogSeverityWarning) << "The connection to the X server is lost.";
    for (const auto& [xWindow, window] : windows_) {
        Lose(xWindow);
    }
}

// Only a watched window is reported, and only once.
void XWindowWatch::Lose(unsigned long xWindow) {
    const auto found = windows_.find(xWindow);
    if (found == windows_.end() || !lost_.insert(xWindow).second) {
        return;
    }
    kol::GetDebugLog(kol::LogSeverityWarning)
        << "The X server no longer has a window of ours: it is asked to close.";
    lostWindows_.insert(found->second);
    unreported_.push_back(found->second);
}

}  // namespace host::win
