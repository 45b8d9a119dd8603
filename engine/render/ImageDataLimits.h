#pragma once

#include <cstdint>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// Image files are untrusted: before a decoder allocates what a header promises,
// it checks the size with these.

inline constexpr const char* kImageTooLarge = "Image is too large";

// Whether a buffer of that many bytes stays within kMaxDecodedImageBytes.
bool IsWithinDecodedImageLimit(uint64_t bytes);
// Throws kImageTooLarge when a buffer of that many bytes exceeds kMaxDecodedImageBytes.
void CheckDecodedImageSize(uint64_t bytes);

// Throws the stream's end-of-stream error, as reading them would, when fewer
// than that many bytes are left in the stream.
void CheckStreamHolds(InputStream& stream, uint64_t bytes);

}  // namespace kol::impl
