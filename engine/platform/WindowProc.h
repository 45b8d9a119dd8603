#pragma once

#include <cstdint>

#include "host/win/Types.h"

namespace kol::impl {

// The window procedure of every engine window. The window's WindowMessageHandler comes
// with WM_NCCREATE as the creation parameter and is kept in the window's user data until
// WM_NCDESTROY; what the handler leaves alone goes to the default window procedure.
host::win::LResult WindowProc(host::win::WindowHandle window, std::uint32_t message, host::win::WParam wParam,
                              host::win::LParam lParam);

}  // namespace kol::impl
