/*
 * Creates, switches, swaps and deletes OpenGL contexts through SDL on windows given by win
 * handles. Each context is kept in a registry behind a mutex, keyed by a handle made from its SDL
 * pointer, so threads can make contexts current by handle. A thread context gets its own hidden
 * 1×1 window, destroyed along with it. Sharing works by making the context to share with current
 * before creating, because SDL shares with whatever is current. Failures record a message in a
 * per-thread string that GetLastError returns.
 */
#include "host/gl/Context.h"

#include <SDL2/SDL.h>

#include <map>
#include <mutex>

#include "host/win/SdlWindow.h"

namespace host::gl {
namespace {

struct ContextRecord {
    SDL_GLContext context = nullptr;
    SDL_Window* window = nullptr;
    // DeleteContext destroys the window only when this flag is set, since other windows belong to
    // the caller.
    bool ownsWindow = false;  // the hidden window of a thread context
};

// Every context made here with the window it draws into. Loader threads look
// theirs up while the driver's thread makes and deletes others.
class ContextRegistry {
public:
    ContextHandle Add(const ContextRecord& record) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The handle is the SDL context pointer itself, so live contexts never collide. A pointer
        // reused after deletion replaces the old record.
        const auto handle = static_cast<ContextHandle>(reinterpret_cast<std::uintptr_t>(record.context));
        records_[handle] = record;
        return handle;
    }

    // Copies the record out under the lock, so the caller never holds a reference into the map
    // while another thread erases entries.
    bool Find(ContextHandle handle, ContextRecord& record) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = records_.find(handle);
        if (found == records_.end()) {
            return false;
        }
        record = found->second;
        return true;
    }

    bool Remove(ContextHandle handle, ContextRecord& record) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = records_.find(handle);
        if (found == records_.end()) {
            return false;
        }
        record = found->second;
        records_.erase(found);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::map<ContextHandle, ContextRecord> records_;
};

ContextRegistry& GetRegistry() {
    static ContextRegistry registry;
    return registry;
}

// Per thread, so a failure on one thread never replaces the message another thread is about to
// read.
thread_local std::string lastError;

bool Fail(const std::string& reason) {
    lastError = reason;
    return false;
}

// Makes a context on the window, sharing with the context current on the calling thread when share is set.
SDL_GLContext CreateSdlContext(SDL_Window* window, bool share) {
    // This SDL attribute is global state, so it is reset to 0 afterwards; otherwise later
    // creations would share by accident.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, share ? 1 : 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (context == nullptr) {
        Fail(std::string("SDL cannot make an OpenGL context: ") + SDL_GetError());
    }
    return context;
}

// Makes shareWith current so that a new context can share with it; false when it is unknown or refuses.
bool MakeShareCurrent(ContextHandle shareWith) {
    if (shareWith == kNoContext) {
        return true;
    }
    return MakeCurrent(shareWith);
}

}  // namespace

bool CheckPixelFormat(win::WindowHandle window, int colorBits) {
    SDL_Window* sdlWindow = win::GetSdlWindow(window);
    if (sdlWindow == nullptr) {
        return Fail("The window has no platform window.");
    }
    if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0) {
        return Fail("The window was not made for OpenGL.");
    }
    // Bytes per pixel times eight; for example a 4-byte format gives 32, which passes a request
    // for 24 colour bits.
    const int windowBits = static_cast<int>(SDL_BYTESPERPIXEL(SDL_GetWindowPixelFormat(sdlWindow))) * 8;
    if (windowBits < colorBits) {
        return Fail("The window has " + std::to_string(windowBits) + " colour bits, not " +
                    std::to_string(colorBits) + ".");
    }
    return true;
}

ContextHandle CreateContext(win::WindowHandle window, ContextHandle shareWith) {
    SDL_Window* sdlWindow = win::GetSdlWindow(window);
    if (sdlWindow == nullptr) {
        Fail("The window has no platform window.");
        return kNoContext;
    }
    // On success, shareWith stays current on this thread.
    if (!MakeShareCurrent(shareWith)) {
        return kNoContext;
    }
    SDL_GLContext context = CreateSdlContext(sdlWindow, shareWith != kNoContext);
    if (context == nullptr) {
        return kNoContext;
    }
    return GetRegistry().Add({context, sdlWindow, false});
}

ContextHandle CreateThreadContext(ContextHandle shareWith) {
    // SDL_GL_CreateContext makes the new context current, so the caller's window and context are
    // saved here. They are put back below whether or not creation succeeded.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    SDL_Window* hidden = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (hidden == nullptr) {
        Fail(std::string("SDL cannot make a hidden OpenGL window: ") + SDL_GetError());
        return kNoContext;
    }
    SDL_GLContext context = nullptr;
    if (MakeShareCurrent(shareWith)) {
        context = CreateSdlContext(hidden, shareWith != kNoContext);
    }
    SDL_GL_MakeCurrent(previousWindow, previousContext);
    if (context == nullptr) {
        // Without a context the hidden window has no owner, so it is destroyed here.
        SDL_DestroyWindow(hidden);
        return kNoContext;
    }
    return GetRegistry().Add({context, hidden, true});
}

bool MakeCurrent(ContextHandle context) {
    ContextRecord record;
    // kNoContext leaves the record empty, so SDL_GL_MakeCurrent gets null window and context,
    // which releases the current context.
    if (context != kNoContext && !GetRegistry().Find(context, record)) {
        return Fail("The OpenGL context is unknown.");
    }
    if (SDL_GL_MakeCurrent(record.window, record.context) != 0) {
        return Fail(std::string("SDL cannot make the OpenGL context current: ") + SDL_GetError());
    }
    return true;
}

void EndThreadUse() {
    SDL_TLSCleanup();
}

void DeleteContext(ContextHandle context) {
    ContextRecord record;
    // Unknown or already deleted handles are ignored.
    if (!GetRegistry().Remove(context, record)) {
        return;
    }
    // Releases the context first if it is current on this thread.
    if (SDL_GL_GetCurrentContext() == record.context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
    }
    SDL_GL_DeleteContext(record.context);
    if (record.ownsWindow) {
        SDL_DestroyWindow(record.window);
    }
}

bool SwapBuffers(win::WindowHandle window) {
    SDL_Window* sdlWindow = win::GetSdlWindow(window);
    if (sdlWindow == nullptr) {
        return Fail("The window has no platform window.");
    }
    SDL_GL_SwapWindow(sdlWindow);
    return true;
}

bool SetSwapInterval(int interval) {
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        return Fail(std::string("SDL cannot set the swap interval: ") + SDL_GetError());
    }
    return true;
}

kol::IntSize GetDrawableSize(win::WindowHandle window) {
    SDL_Window* sdlWindow = win::GetSdlWindow(window);
    if (sdlWindow == nullptr) {
        return {};
    }
    kol::IntSize size;
    // Drawable size in pixels, which can differ from the window size on high-density displays.
    SDL_GL_GetDrawableSize(sdlWindow, &size.width, &size.height);
    return size;
}

// Returns the last failure on the calling thread only.
std::string GetLastError() {
    return lastError;
}

}  // namespace host::gl
