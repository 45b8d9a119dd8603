/*
 * Formats the failing zip step, the stream's name and zlib's text for the code, then throws it.
 */
#include "engine/core/io/ZipErrors.h"

#include <zlib.h>

#include <sstream>

#include "engine/core/base/Exception.h"

namespace kol::impl {

void ThrowZipError(const char* what, const std::string& name, int result) {
    std::ostringstream message;
    message << what << " \"" << name << "\"."
            << " Zip error: " << zError(result);
    ThrowException(message);
}

}  // namespace kol::impl
