#include "engine/core/base/OsErrorText.h"

#include <cstring>
#include <sstream>

namespace kol::impl {

std::string GetOsErrorText(int error) {
    // The description does not depend on the C locale and is null for a
    // number the C library does not know.
    const char* text = strerrordesc_np(error);
    if (text == nullptr) {
        std::ostringstream unknown;
        unknown << " OS Error: 0x" << std::hex << static_cast<unsigned>(error);
        return unknown.str();
    }
    return std::string(text) + ".";
}

}  // namespace kol::impl
