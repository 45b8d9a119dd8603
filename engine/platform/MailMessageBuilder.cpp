/*
 * Converts the engine's mail message into the record the mail program takes.
 */
#include "engine/platform/MailMessageBuilder.h"

namespace kol::impl {

namespace {

host::system::MapiRecipient MakeRecipient(int recipientClass, const std::string& address) {
    // The address serves both as the recipient's name and as its address.
    return {recipientClass, address, address};
}

}  // namespace

host::system::MapiMessage BuildMapiMessage(const MailMessage& message) {
    host::system::MapiMessage mapi;
    mapi.subject = message.subject;
    mapi.noteText = message.body;
    for (const std::string& attachment : message.attachments) {
        // The position is the body's byte length before the blank is appended: body "Hi" with two
        // attachments gives positions 2 and 3 and the text "Hi  ".
        mapi.files.push_back({attachment, static_cast<int>(mapi.noteText.size())});
        mapi.noteText += ' ';
    }
    if (!message.senderAddress.empty()) {
        mapi.originator = MakeRecipient(host::system::MAPI_ORIG, message.senderAddress);
    }
    if (!message.recipientAddress.empty()) {
        mapi.recipients.push_back(MakeRecipient(host::system::MAPI_TO, message.recipientAddress));
    }
    for (const std::string& copyRecipient : message.copyRecipients) {
        mapi.recipients.push_back(MakeRecipient(host::system::MAPI_CC, copyRecipient));
    }
    return mapi;
}

}  // namespace kol::impl
