/*
 * Turns C runtime error numbers into text, and throws stream exceptions whose message ends with
 * that text.
 */
#include "engine/core/io/StreamErrors.h"

#include <cstring>
#include <sstream>

#include "engine/core/base/Exception.h"

namespace kol::impl {

std::string GetRuntimeErrorText(int error) {
    char buffer[256];
    // The GNU form returns the text, which need not be in the buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

// Joins what, the quoted name and the runtime's text: "Error reading stream" and "save.xml" give
// Error reading stream "save.xml". followed by the text.
void ThrowStreamError(const char* what, const std::string& name, int error) {
    std::ostringstream message;
    message << what << " \"" << name << "\"."
            << " " << GetRuntimeErrorText(error) << ".";
    ThrowException(message);
}

void ThrowStreamPositionError(const char* what, const std::string& name, int error) {
    std::ostringstream message;
    message << what << " \"" << name << "\". "
            << " " << GetRuntimeErrorText(error) << ".";
    ThrowException(message);
}

}  // namespace kol::impl
