#pragma once

#include "engine/platform/Mail.h"
#include "host/system/MailProgram.h"

namespace kol::impl {

// The record the mail program takes for a message: the subject; the body with
// one blank appended per attachment, each attachment standing at its blank; the
// sender, when there is one, as the originator; the recipient, when there is
// one, as the first recipient of class MAPI_TO and every copy recipient after
// it with class MAPI_CC, each named by its address.
host::system::MapiMessage BuildMapiMessage(const MailMessage& message);

}  // namespace kol::impl
