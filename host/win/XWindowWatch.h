#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <vector>

#include "host/win/Types.h"

struct _XDisplay;

namespace host::win {

// Notices when the X server takes SDL's windows away: another client destroyed
// one (XDestroyWindow, as a window manager's "kill" may do), or had the server
// close the connection (XKillClient, as xkill does). Xlib answers both by
// printing the error and ending the process with status 1. Here an error that
// names a watched window is taken as that window's loss and swallowed, a lost
// connection loses every window, and the driver asks each lost window to close,
// so that the program ends in order. Until a window is lost, errors about
// anything else go to the handler that was installed before.
//
// The handlers are the process's: one watch at a time, made before SDL opens
// its connections. Xlib may call them on any thread that uses a display.
class XWindowWatch {
public:
    XWindowWatch();
    // Puts the handlers back that were there before, unless others have
    // replaced these since.
    ~XWindowWatch();
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;

    void Watch(WindowHandle window, SDL_Window* sdlWindow);
    // Stops watching the window, just before SDL destroys it. SDL waits for
    // the server to unmap a window it counts as shown; for a lost window no
    // answer would ever come, so the answer is put in Xlib's queue at once.
    // The window's errors are still taken afterwards: the server may refuse
    // the destruction of a window it no longer has later on.
    void Forget(WindowHandle window, SDL_Window* sdlWindow);
    // Takes note of a window's destruction among SDL's window-system events.
    void Notice(const SDL_SysWMmsg& message);
    // Whether the server took the window away. A lost window takes no more
    // requests: some of SDL's would wait for an answer that never comes.
    bool IsLost(WindowHandle window) const;
    // The watched windows lost since the last call, each once.
    std::vector<WindowHandle> TakeLostWindows();
    // Whether the X server itself is gone: the connection was lost, and a new
    // one cannot be opened.
    bool IsServerGone() const;

private:
    friend struct XWindowWatchHandlers;

    // Whether the error names a window of this watch; a watched window is then lost.
    bool TakeError(unsigned long resource, unsigned char errorCode);
    void LoseConnection();
    void Lose(unsigned long xWindow);

    _XDisplay* display_ = nullptr;
    bool connectionLost_ = false;
    std::map<unsigned long, WindowHandle> windows_;
    std::set<unsigned long> everWatched_;
    std::set<unsigned long> lost_;
    std::set<WindowHandle> lostWindows_;
    std::vector<WindowHandle> unreported_;
};

}  // namespace host::win
