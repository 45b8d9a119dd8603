#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/base/EventSource.h"

namespace kol {

class Mail;
class Window;

// The message the mail service holds until it is sent; all texts UTF-8.
struct MailMessage {
    // When not empty, the address the message is from.
    std::string senderAddress;
    // When not empty, the main recipient.
    std::string recipientAddress;
    std::string subject;
    std::string body;
    // Paths of files inside the application data folder.
    std::vector<std::string> attachments;
    // Addresses that receive copies.
    std::vector<std::string> copyRecipients;

    // Empties every field.
    void Clear();
    // Sets the body from text whose line breaks are written as the tags
    // "<br/>", "<br />" or "<br></br>" (exactly so, in small letters).
    void SetBody(std::string text);
};

class MailEventSink {
public:
    virtual ~MailEventSink() = default;
    // The mail program has the message (sent) or the user cancelled it.
    virtual void OnMailFinished(Mail& /*mail*/, bool /*sent*/) {}
};

// Hands a prepared message to the user's mail program, which shows it to the
// user to send. Users fill the held message, check IsAvailable and call Send.
class Mail : public EventSourceT<MailEventSink> {
public:
    // The mail service, made on first use.
    static Mail* GetInstance();

    MailMessage& GetMessage() { return message_; }
    const MailMessage& GetMessage() const { return message_; }

    virtual bool IsAvailable() const = 0;
    // Hands the held message to the mail program and fires OnMailFinished;
    // failures throw kol::Exception with the texts of impl::CheckMailResult.
    // The window is the one the request comes from.
    virtual void Send(Window* window) = 0;

private:
    MailMessage message_;
};

// Sends the service's message for the window. Without a mail program it throws
// kol::Exception "Mail is not available." and leaves the message as it is.
void SendMail(Mail& mail, Window* window);

namespace impl {

// A failure result of the mail program and the text of the exception that reports it.
struct MailError {
    int result;
    const char* text;
};

// The failures with a text of their own; CheckMailResult reports any other as an unexpected result.
std::span<const MailError> GetMailErrors();

// Answers whether a result of the mail program means sent (0) or cancelled
// (1); throws the exception whose text names any other result.
bool CheckMailResult(int result);

}  // namespace impl

}  // namespace kol
