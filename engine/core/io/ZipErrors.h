#pragma once

#include <string>

namespace kol::impl {

// Throws "<what> "<name>". Zip error: <zlib's text for the result>."
[[noreturn]] void ThrowZipError(const char* what, const std::string& name, int result);

inline constexpr const char* kInitZipError = "Error initializing zip stream";
inline constexpr const char* kDecompressZipError = "Error decompressing zip stream";
inline constexpr const char* kCompressZipError = "Error compressing zip stream";

}  // namespace kol::impl
