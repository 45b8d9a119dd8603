/*
 * Implements the Windows mail service and the message's text helpers. Send copies the held message
 * and checks each attachment, replacing its path with the resolved one and throwing when the file
 * is missing or lies outside the application data folder. It then builds the MAPI record and
 * passes the mail program's result through CheckMailResult, which throws for every failure.
 * OnMailFinished fires only for a sent or cancelled message, and the held message keeps its
 * original paths.
 */
#include "engine/platform/MailWin32.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/MailMessageBuilder.h"
#include "host/system/MailProgram.h"

namespace kol {

void MailMessage::Clear() {
    *this = MailMessage();
}

void MailMessage::SetBody(std::string text) {
    // Each tag is replaced in turn, so "a<br />b<br/>c" becomes "a\nb\nc"; other spellings such as
    // "<BR>" stay as they are.
    for (const std::string_view tag : {"<br/>", "<br />", "<br></br>"}) {
        ReplaceAll(text, tag, "\n");
    }
    body = std::move(text);
}

void SendMail(Mail& mail, Window* window) {
    if (!mail.IsAvailable()) {
        // The exception writes its text to the log's exception channel.
        ThrowException("Mail is not available.");
    }
    mail.Send(window);
}

Mail* Mail::GetInstance() {
    return GetFrameworkSingleton<impl::MailWin32>();
}

namespace impl {

namespace {

namespace fs = std::filesystem;

constexpr MailError kMailErrors[] = {
    {2, "MAPI failure."},
    {3, "Logon failure."},
    {4, "Disk full."},
    {5, "Insufficient memory."},
    {6, "Access denied."},
    {8, "Too many sessions."},
    {9, "Too many files."},
    {10, "Too many recipients."},
    {11, "Attachment not found."},
    {12, "Attachment open failure."},
    {13, "Attachment write failure."},
    {14, "Unknown recipient."},
    {15, "Bad recipient type."},
    {16, "No messages."},
    {17, "Invalid message."},
    {18, "Text too large."},
    {19, "Invalid session."},
    {20, "Type not supported."},
    {21, "Ambiguous recipient."},
    {22, "Message in use."},
    {23, "Network failure."},
    {24, "Invalid edit fields."},
    {25, "Invalid recipients."},
    {26, "Not supported."},
    {host::system::kMailCallFailed, "MAPISendMail() call failed."},
};

constexpr int kAccessDenied = 6;

bool IsInside(const fs::path& path, const fs::path& folder) {
    const auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    // Compares whole path components: with folder "/data", "/data/x.txt" is inside, while "/data"
    // itself and "/database/x.txt" are not.
    return folderEnd == folder.end() && pathAt != path.end();
}

// The attachment's own path, with every link resolved, when it is an existing
// regular file inside the data folder; otherwise throws.
std::string CheckAttachment(const std::string& attachment, const fs::path& dataFolder) {
    std::error_code error;
    // canonical resolves links and fails for a path that does not exist, so a missing file and a
    // broken link both take the first branch.
    const fs::path resolved = fs::canonical(attachment, error);
    if (error || !fs::is_regular_file(resolved, error)) {
        GetDebugLog(LogSeverityWarning)
            << "Mail attachment \"" << attachment << "\" is not an existing file.";
        // A failure code makes CheckMailResult throw, so the function does not go on past this
        // call.
        CheckMailResult(host::system::MAPI_E_ATTACHMENT_NOT_FOUND);
    }
    if (!IsInside(resolved, dataFolder)) {
        GetDebugLog(LogSeverityWarning)
            << "Mail attachment \"" << attachment << "\" lies outside the application data folder.";
        CheckMailResult(kAccessDenied);
    }
    return resolved.string();
}

MailMessage WithCheckedAttachments(MailMessage message) {
    std::error_code error;
    const fs::path dataFolder =
        fs::weakly_canonical(ApplicationDataStorage::GetInstance()->GetLocation(), error);
    for (std::string& attachment : message.attachments) {
        attachment = CheckAttachment(attachment, dataFolder);
    }
    return message;
}

}  // namespace

std::span<const MailError> GetMailErrors() {
    return kMailErrors;
}

bool CheckMailResult(int result) {
    if (result == host::system::SUCCESS_SUCCESS || result == host::system::MAPI_USER_ABORT) {
        return result == host::system::SUCCESS_SUCCESS;
    }
    for (const MailError& error : kMailErrors) {
        if (error.result == result) {
            ThrowException(error.text);
        }
    }
    ThrowException("Unexpected return code of MAPISendMail() call.");
}

// Whether a mail program exists is asked only once, when the singleton is built.
MailWin32::MailWin32() : available_(host::system::IsMailProgramAvailable()) {}

void MailWin32::Send(Window*) {
    if (!available_) {
        // Without a mail program, Send throws "MAPISendMail() call failed." before looking at the
        // message.
        CheckMailResult(host::system::kMailCallFailed);
    }
    // The check runs on a copy, so a bad attachment throws before the mail program is called and
    // the held message is left unchanged.
    const MailMessage message = WithCheckedAttachments(GetMessage());
    const bool sent = CheckMailResult(host::system::SendMail(BuildMapiMessage(message)));
    Fire(&MailEventSink::OnMailFinished, *this, sent);
}

}  // namespace impl

}  // namespace kol
