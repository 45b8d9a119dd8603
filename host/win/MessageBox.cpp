/*
 * Hands the box to the current session's driver with its owner; without a session, it goes to
 * ShowSdlMessageBox with no owner window.
 */
#include "host/win/MessageBox.h"

#include "host/win/SdlMessageBox.h"
#include "host/win/Session.h"

namespace host::win {

int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned style) {
    if (impl::Session* session = impl::Session::Current()) {
        return session->GetDriver().ShowMessageBox(owner, text, caption, style);
    }
    return ShowSdlMessageBox(nullptr, text, caption, style);
}

}  // namespace host::win
