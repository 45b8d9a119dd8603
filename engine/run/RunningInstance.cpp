#include "engine/run/RunningInstance.h"

#include <string>

#include "engine/platform/WindowClassName.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {

bool ActivateRunningInstance() {
    const std::string className = impl::MakeWindowClassName();
    if (host::win::ClaimInstance(className)) {
        return false;
    }
    const host::win::WindowHandle window = host::win::FindWindow(className);
    if (window == host::win::kNoWindow) {
        // No other process holds the lock: the lookup is off, or the holder
        // has just ended.
        return false;
    }
    host::win::ShowWindow(window, host::win::SW_RESTORE);
    host::win::SetForegroundWindow(window);
    return true;
}

}  // namespace kol
