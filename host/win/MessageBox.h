#pragma once

#include <string>

#include "host/win/Types.h"

namespace host::win {

// Shows a message box with one OK button and answers IDOK once it is closed. Styles:
// MB_OK, MB_ICONERROR, MB_TASKMODAL. Without a display, with the environment variable
// CI set, or when the box cannot be shown, the caption and text go to standard error
// and the log and the call returns at once. Works with and without a started driver.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned style);

}  // namespace host::win
