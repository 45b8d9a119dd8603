#pragma once

#include <string>

namespace kol::impl {

// The system's text for an error number, as a sentence ("No such file or
// directory."); " OS Error: 0x..." with the number in hexadecimal when the
// system has no text for it. The file system appends it to its messages.
std::string GetOsErrorText(int error);

}  // namespace kol::impl
