#pragma once

#include <string>

#include "engine/core/base/Exception.h"

namespace kol {

namespace impl {

// Shows the engine's error messages in the desktop's message box (on standard error and
// in the log where no box can be shown) and waits until it is closed.
class SystemMessageBox : public ErrorMessageBox {
public:
    void ShowError(const std::string& caption, const std::string& message) override;
};

}  // namespace impl

// Makes kol::Exception::Show use the desktop's message box from now on.
void InstallSystemMessageBox();

}  // namespace kol
