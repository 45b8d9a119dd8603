#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"
#include "host/win/Types.h"

// OpenGL contexts on the desktop's windows: the pixel format, creating and
// sharing contexts, making one current, swapping the buffers and the swap
// interval. A window's pixel format is fixed when the window is made (host/win
// asks for double buffering without depth or stencil), so it is only checked
// here, and textures are shared by creating a context that shares with another
// one, since lists cannot be shared after creation.
namespace host::gl {

enum class ContextHandle : std::uintptr_t {};
inline constexpr ContextHandle kNoContext{};

// True when the window can take an OpenGL context of the colour depth: it was made
// as an OpenGL window and its visual has at least those bits. Driver thread only.
bool CheckPixelFormat(win::WindowHandle window, int colorBits);

// A context on the window that shares its textures with shareWith (none: with no
// other). The new context is current on the calling thread. None on failure
// (GetLastError tells why). Driver thread only.
ContextHandle CreateContext(win::WindowHandle window, ContextHandle shareWith);

// A context for another thread: it shares with shareWith and draws into a hidden
// 1x1 window of its own, never into a window of the game. The context current on
// the calling thread stays current. None on failure. Driver thread only.
ContextHandle CreateThreadContext(ContextHandle shareWith);

// Makes the context current on the calling thread, on the window it was made for;
// none releases the calling thread's context. Any thread.
bool MakeCurrent(ContextHandle context);

// Frees what SDL keeps for the calling thread (its current context, its error
// text). A thread other than the driver's calls it when it has released its
// context, since SDL frees these only for threads it started itself.
void EndThreadUse();

// Deletes the context and its hidden window. A context current on another thread
// must be released there first. Driver thread only.
void DeleteContext(ContextHandle context);

// Shows the back buffer of the window's context. Driver thread only.
bool SwapBuffers(win::WindowHandle window);

// 1 waits for the vertical blank, 0 does not; false when the driver cannot.
bool SetSwapInterval(int interval);

// The size in pixels of what the window's context draws into.
kol::IntSize GetDrawableSize(win::WindowHandle window);

// Why the last call of the calling thread failed.
std::string GetLastError();

}  // namespace host::gl
