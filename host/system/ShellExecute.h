#pragma once

#include <string>
#include <string_view>

// Opening web addresses and folders with the desktop's programs, with the result
// codes of the interface the engine was written for: above 32 is success, 32 and
// below name the failure.
namespace host::system {

inline constexpr int SE_ERR_FNF = 2;       // the file was not found
inline constexpr int SE_ERR_NOASSOC = 31;  // no program is associated with it
// Every other failure, a refused request among them.
inline constexpr int kShellExecuteFailed = 4;
inline constexpr int kShellExecuteSucceeded = 42;

// The verbs ShellExecute knows.
inline constexpr std::string_view kVerbOpen = "open";
inline constexpr std::string_view kVerbExplore = "explore";

// Hands the file to xdg-open and waits for it. "open" takes only an absolute
// http or https address, "explore" only an existing local folder given by its
// absolute path; anything else is refused, logged and never reaches a program,
// since the text may come from data.
int ShellExecute(std::string_view verb, const std::string& file);

// True for an absolute "http://" or "https://" address (the scheme in any
// letter case) that names a host and holds no control character, no blank and
// no character outside ASCII.
bool IsWebAddress(std::string_view text);

}  // namespace host::system
