/*
 * Owns an OpenGL main context for a window plus extra contexts that are lent to other threads.
 * Create must run first: it checks the pixel format, makes the main context current and adds one
 * extra context. AcquireThreadContext makes a free extra context current on the calling thread.
 * When none is free it returns 0 with an event, which ReleaseThreadContext sets when a context
 * comes back; both calls hold lendLock_. Recreate replaces only the main context.
 */
#include "engine/render/GLContextSet.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace kol::impl {
namespace {

// The exception carries the engine's own text; the platform's reason goes to
// the log on the line after it.
[[noreturn]] void ThrowContextFailure(const std::string& message) {
    const Exception failure(message);
    GetDebugLog(LogSeverityException) << host::gl::GetLastError();
    throw failure;
}

}  // namespace

GLContextSet::~GLContextSet() {
    DeleteAll();
}

void GLContextSet::DeleteAll() {
    // The extra contexts are deleted first, and the main context is made non-current before it is
    // deleted.
    for (const ExtraContext& extra : extras_) {
        host::gl::DeleteContext(extra.context);
    }
    extras_.clear();
    host::gl::MakeCurrent(host::gl::kNoContext);
    host::gl::DeleteContext(main_);
    main_ = host::gl::kNoContext;
}

void GLContextSet::Create(host::win::WindowHandle window, int colorBits) {
    window_ = window;
    if (window == host::win::kNoWindow) {
        // window_ is stored before this check, so it holds the rejected handle when the exception
        // is thrown.
        ThrowException(std::string("Failed to get window device context."));
    }
    if (!host::gl::CheckPixelFormat(window, colorBits)) {
        ThrowContextFailure(
            "Failed to find a suitable pixel format for device context -- cannot create OpenGL "
            "context.");
    }
    main_ = host::gl::CreateContext(window, host::gl::kNoContext);
    if (main_ == host::gl::kNoContext) {
        ThrowContextFailure("Failed to create OpenGL context for this window.");
    }
    if (!host::gl::MakeCurrent(main_)) {
        ThrowContextFailure("Failed to activate OpenGL context for this window.");
    }
    // Create adds exactly one extra context, so a second concurrent borrower gets 0 and has to
    // wait on the event.
    const host::gl::ContextHandle extra = host::gl::CreateThreadContext(main_);
    if (extra == host::gl::kNoContext) {
        ThrowContextFailure("Failed to create extra OpenGL context for this window.");
    }
    extras_.push_back({extra, true});
}

void GLContextSet::Recreate(host::win::WindowHandle window) {
    window_ = window;
    // The old context is passed in and deleted only after the replacement exists, so on failure
    // main_ still holds the old one.
    const host::gl::ContextHandle replacement = host::gl::CreateContext(window, main_);
    if (replacement == host::gl::kNoContext) {
        ThrowContextFailure("Failed to create OpenGL context for this window.");
    }
    host::gl::DeleteContext(main_);
    main_ = replacement;
    if (!host::gl::MakeCurrent(main_)) {
        ThrowContextFailure("Failed to activate OpenGL context for this window.");
    }
}

uintptr_t GLContextSet::AcquireThreadContext(RefCounterPtr<ThreadSyncEvent>& event) {
    std::lock_guard<std::mutex> lock(lendLock_);
    for (ExtraContext& extra : extras_) {
        if (!extra.free) {
            continue;
        }
        if (!host::gl::MakeCurrent(extra.context)) {
            ThrowContextFailure("Failed to activate OpenGL context for this window.");
        }
        extra.free = false;
        // The context's own value serves as the handle; a return of 0 tells the caller that none
        // was free.
        return static_cast<uintptr_t>(extra.context);
    }
    if (!threadEvent_) {
        threadEvent_ = MakeRef<ThreadSyncEvent>();
    }
    // Reset so that the caller waits for the next release rather than seeing an earlier one.
    threadEvent_->Reset();
    event = threadEvent_;
    return 0;
}

void GLContextSet::ReleaseThreadContext(uintptr_t handle) {
    std::lock_guard<std::mutex> lock(lendLock_);
    for (ExtraContext& extra : extras_) {
        // Only a lent context with a matching handle is freed; an unknown or already-free handle
        // changes nothing.
        if (static_cast<uintptr_t>(extra.context) == handle && !extra.free) {
            host::gl::MakeCurrent(host::gl::kNoContext);
            host::gl::EndThreadUse();
            extra.free = true;
        }
    }
    // The event is set even when nothing matched, which wakes any waiter to try again.
    if (threadEvent_) {
        threadEvent_->Set();
    }
}

}  // namespace kol::impl
