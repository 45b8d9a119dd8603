#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/base/ThreadSyncEvent.h"
#include "host/gl/Context.h"
#include "host/win/Types.h"

namespace kol::impl {

// The OpenGL contexts of one renderer: the main context on the game window,
// current on the main thread, and one extra context sharing its textures that a
// loader thread borrows. The extra context draws into a hidden window of its own.
class GLContextSet {
public:
    GLContextSet() = default;
    GLContextSet(const GLContextSet&) = delete;
    GLContextSet& operator=(const GLContextSet&) = delete;
    ~GLContextSet();

    // Makes the main context on the window (first checking its pixel format) and
    // the extra context. Throws kol::Exception when one cannot be made.
    void Create(host::win::WindowHandle window, int colorBits);
    // Makes the main context again on the window, sharing the old one's textures,
    // and deletes the old one. Throws kol::Exception when it cannot.
    void Recreate(host::win::WindowHandle window);

    host::win::WindowHandle GetWindow() const { return window_; }

    // Lends the first free extra context to the calling thread and makes it
    // current there: the answer is its handle. 0 when every one is lent: event is
    // then the (reset) event that the next release sets. Throws when the context
    // cannot be made current.
    uintptr_t AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event);
    // Releases the context from the calling thread and gives it back.
    void ReleaseThreadContext(uintptr_t handle);

private:
    struct ExtraContext {
        host::gl::ContextHandle context = host::gl::kNoContext;
        bool free = true;
    };

    void DeleteAll();

    host::win::WindowHandle window_ = host::win::kNoWindow;
    host::gl::ContextHandle main_ = host::gl::kNoContext;
    std::mutex lendLock_;
    std::vector<ExtraContext> extras_;
    RefCounterPtr<ThreadSyncEvent> threadEvent_;
};

}  // namespace kol::impl
