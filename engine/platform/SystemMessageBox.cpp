/*
 * Shows engine errors in a task-modal Windows error box that has no owner window.
 */
#include "engine/platform/SystemMessageBox.h"

#include "host/win/MessageBox.h"
#include "host/win/Messages.h"

namespace kol {

namespace impl {

void SystemMessageBox::ShowError(const std::string& caption, const std::string& message) {
    host::win::MessageBox(host::win::kNoWindow, message, caption,
                          host::win::MB_TASKMODAL | host::win::MB_ICONERROR);
}

}  // namespace impl

void InstallSystemMessageBox() {
    // A function-local static lives until exit, so the installed reference stays valid and
    // repeated calls install the same object.
    static impl::SystemMessageBox messageBox;
    GetErrorMessageBoxHook().Install(messageBox);
}

}  // namespace kol
