/*
 * Hands a mail message to xdg-email as a plain argument list and turns the way it ended into a
 * mail result code. SendMail checks every recipient with IsPlainMailAddress and every attachment
 * with stat before it checks that the program is available, so a refused message gets the same
 * answer on any machine. MakeArguments then builds the argument vector, RunProgram starts
 * xdg-email without a shell and waits for it, and MapEmailExit maps the outcome.
 */
#include "host/system/MailProgram.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/core/base/Log.h"
#include "host/system/PrintableText.h"
#include "host/system/ProgramRunner.h"

namespace host::system {

namespace {

constexpr const char* kMailProgram = "xdg-email";

// xdg-email's exit codes.
constexpr int kEmailFileNotFound = 2;
constexpr int kEmailNoPermission = 5;

// Characters allowed before the "@". The cast to unsigned char is needed because passing a
// negative char to std::isalnum is undefined.
bool IsLocalCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+' || c == '-';
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Only To and Cc recipients pass, so a recipient of any other class, an originator among them,
// fails the whole message. An empty list passes.
bool HasOnlyPlainRecipients(const MapiMessage& message) {
    return std::all_of(
        message.recipients.begin(), message.recipients.end(), [](const MapiRecipient& recipient) {
            return (recipient.recipientClass == MAPI_TO || recipient.recipientClass == MAPI_CC) &&
                   IsPlainMailAddress(recipient.address);
        });
}

bool HasOnlyExistingFiles(const MapiMessage& message) {
    return std::all_of(message.files.begin(), message.files.end(), [](const MapiFile& file) {
        struct stat status {};
        // The path must be absolute and name a regular file; stat follows symbolic links. A
        // relative path, "-a.log" among them, is refused here, so no attachment can be read as an
        // option.
        return file.path.starts_with('/') && stat(file.path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    });
}

// All options come first and the To addresses come last, as operands. For To support, Cc first and
// second, and files a.log and b.log this gives --utf8 --subject S --body B --cc first --cc second
// --attach a.log --attach b.log support. Attachment positions are never passed.
std::vector<std::string> MakeArguments(const MapiMessage& message) {
    std::vector<std::string> arguments = {kMailProgram,    "--utf8", "--subject",
                                          message.subject, "--body", message.noteText};
    for (const MapiRecipient& recipient : message.recipients) {
        if (recipient.recipientClass == MAPI_CC) {
            arguments.insert(arguments.end(), {"--cc", recipient.address});
        }
    }
    for (const MapiFile& file : message.files) {
        arguments.insert(arguments.end(), {"--attach", file.path});
    }
    for (const MapiRecipient& recipient : message.recipients) {
        if (recipient.recipientClass == MAPI_TO) {
            arguments.push_back(recipient.address);
        }
    }
    return arguments;
}

// Anything but a normal exit (not found on PATH, not started, killed by a signal) gives
// kMailCallFailed. Exit codes other than 0, 2 and 5 give MAPI_E_FAILURE.
int MapEmailExit(const ProgramExit& exit) {
    if (exit.kind != ProgramExit::Kind::Exited) {
        return kMailCallFailed;
    }
    switch (exit.status) {
        case 0:
            return SUCCESS_SUCCESS;
        case kEmailFileNotFound:
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        case kEmailNoPermission:
            return MAPI_E_ATTACHMENT_OPEN_FAILURE;
        default:
            return MAPI_E_FAILURE;
    }
}

}  // namespace

bool IsPlainMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    // Uses the first "@" and rejects an address with no "@", with an empty local part
    // ("@example.org") or with an empty host ("a@"). A second "@" lands in the host, where
    // IsHostCharacter fails it. The front() checks below rely on both parts being non-empty.
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) {
        return false;
    }
    const std::string_view local(address.data(), at);
    const std::string_view host(address.data() + at + 1, address.size() - at - 1);
    return std::all_of(local.begin(), local.end(), IsLocalCharacter) &&
           std::all_of(host.begin(), host.end(), IsHostCharacter) && local.front() != '-' &&
           local.front() != '.' && host.front() != '-' && host.front() != '.';
}

bool IsMailProgramAvailable() {
    // CI set at all, whatever its value, counts as a build machine.
    return std::getenv("CI") == nullptr && !FindProgramOnPath(kMailProgram).empty();
}

int SendMail(const MapiMessage& message) {
    if (!HasOnlyPlainRecipients(message)) {
        kol::GetDebugLog(kol::LogSeverityWarning) << "Refused to hand a mail with an address that is not "
                                                     "a plain mail address to the mail program.";
        return MAPI_E_INVALID_RECIPS;
    }
    if (!HasOnlyExistingFiles(message)) {
        kol::GetDebugLog(kol::LogSeverityWarning)
            << "Refused to hand a mail to the mail program: an attachment "
               "is not an existing file given by its absolute path.";
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    }
    // The originator only gets a log line. It goes through PrintableText so that control
    // characters in it cannot start a new log line.
    if (message.originator) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The mail program chooses the sender itself; the sender address \""
            << PrintableText(message.originator->address) << "\" is not used.";
    }
    // This check comes after validation, so an invalid message gets its own code even where no
    // mail program exists.
    if (!IsMailProgramAvailable()) {
        return kMailCallFailed;
    }
    return MapEmailExit(RunProgram(MakeArguments(message)));
}

}  // namespace host::system
