#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/Mail.h"

namespace kol::impl {

// The mail service over host/system's mail program. Whether a mail program is
// there is found out once, when the service is made.
class MailWin32 : public Mail, public FrameworkSingleton {
public:
    MailWin32();

    bool IsAvailable() const override { return available_; }
    // Refuses attachments that are not existing regular files inside the
    // application data folder before anything starts.
    void Send(Window* window) override;

private:
    const bool available_;
};

}  // namespace kol::impl
