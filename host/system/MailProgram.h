#pragma once

#include <optional>
#include <string>
#include <vector>

// Handing a message to the user's mail program, with the records and result codes
// of the simple mail interface the engine was written for. The message goes to
// xdg-email, which opens it in the user's mail program for the user to send.
namespace host::system {

// Recipient classes.
inline constexpr int MAPI_ORIG = 0;
inline constexpr int MAPI_TO = 1;
inline constexpr int MAPI_CC = 2;

// Results of SendMail.
inline constexpr int SUCCESS_SUCCESS = 0;
inline constexpr int MAPI_USER_ABORT = 1;
inline constexpr int MAPI_E_FAILURE = 2;
inline constexpr int MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr int MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr int MAPI_E_INVALID_RECIPS = 25;
// The mail program could not be started at all.
inline constexpr int kMailCallFailed = -1;

struct MapiRecipient {
    int recipientClass = MAPI_TO;
    std::string name;
    std::string address;
};

struct MapiFile {
    std::string path;
    // The place in the note text where the attachment stands.
    int position = -1;
};

struct MapiMessage {
    std::string subject;
    std::string noteText;
    std::optional<MapiRecipient> originator;
    std::vector<MapiRecipient> recipients;
    std::vector<MapiFile> files;
};

// True when xdg-email is on PATH and CI is not set: a run on a build machine
// never opens a mail program.
bool IsMailProgramAvailable();

// Opens the message in the user's mail program and answers SUCCESS_SUCCESS once
// the program has it: xdg-email cannot tell a sent message from a cancelled
// one. It cannot set the originator either, which is logged and dropped.
// Addresses that are not plain "name@host" addresses are refused with
// MAPI_E_INVALID_RECIPS before anything starts, as xdg-email would read such
// an address as an option or as a mail address with further fields; files that
// are not existing regular files given by an absolute path with
// MAPI_E_ATTACHMENT_NOT_FOUND.
int SendMail(const MapiMessage& message);

// True for "local@host" with letters, digits and ".", "_", "+", "-" in the
// local part, letters, digits, "." and "-" in the host, and no "-" or "." first.
bool IsPlainMailAddress(const std::string& address);

}  // namespace host::system
