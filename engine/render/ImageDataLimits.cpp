/*
 * Checks that image decoders run before allocating what a file header declares: one against the
 * fixed decoded-byte ceiling, one against the bytes left in the stream, each throwing the engine
 * exception.
 */
#include "engine/render/ImageDataLimits.h"

#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/render/Image.h"

namespace kol::impl {

bool IsWithinDecodedImageLimit(uint64_t bytes) {
    return bytes <= kMaxDecodedImageBytes;
}

void CheckDecodedImageSize(uint64_t bytes) {
    if (!IsWithinDecodedImageLimit(bytes)) {
        ThrowException(kImageTooLarge);
    }
}

void CheckStreamHolds(InputStream& stream, uint64_t bytes) {
    const uint64_t size = stream.GetSize();
    const uint64_t position = stream.GetPosition();
    // A position at or past the end counts as nothing left, so the unsigned subtraction cannot
    // wrap.
    const uint64_t remaining = size > position ? size - position : 0;
    if (bytes > remaining) {
        std::ostringstream message;
        message << "Error reading stream \"" << stream.GetName() << "\". Unexpected end of stream.";
        ThrowException(message);
    }
}

}  // namespace kol::impl
