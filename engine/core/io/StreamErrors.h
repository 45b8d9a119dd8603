#pragma once

#include <string>

namespace kol::impl {

// The C runtime's text for an error number.
std::string GetRuntimeErrorText(int error);

// Throws "<what> "<name>". <runtime text>." (opening, reading, writing).
[[noreturn]] void ThrowStreamError(const char* what, const std::string& name, int error);

// Throws "<what> "<name>".  <runtime text>." with two blanks before the
// runtime's text (setting and getting the position).
[[noreturn]] void ThrowStreamPositionError(const char* what, const std::string& name, int error);

inline constexpr const char* kOpenStreamError = "Error opening stream";
inline constexpr const char* kReadStreamError = "Error reading stream";
inline constexpr const char* kWriteStreamError = "Error writing stream";
inline constexpr const char* kSetPositionError = "Error setting stream position";
inline constexpr const char* kGetPositionError = "Error getting stream position";

}  // namespace kol::impl
