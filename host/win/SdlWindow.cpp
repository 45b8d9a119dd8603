/*
 * Finds the SDL window behind a window through the running session's driver.
 */
#include "host/win/SdlWindow.h"

#include "host/win/SdlDriver.h"
#include "host/win/Session.h"

namespace host::win {

SDL_Window* GetSdlWindow(WindowHandle window) {
    impl::Session* session = impl::Session::Current();
    if (session == nullptr) {
        return nullptr;
    }
    // The cast fails, giving null, whenever the running driver is not an SdlDriver.
    auto* driver = dynamic_cast<SdlDriver*>(&session->GetDriver());
    return driver != nullptr ? driver->FindSdlWindow(window) : nullptr;
}

}  // namespace host::win
