/*
 * Splits the driver's extension string at spaces into whole names, skipping the empty pieces that
 * doubled, leading or trailing spaces give.
 */
#include "engine/render/GLExtensionSet.h"

#include <algorithm>

namespace kol::impl {

GLExtensionSet::GLExtensionSet(std::string_view extensions) {
    size_t start = 0;
    while (start < extensions.size()) {
        const size_t end = std::min(extensions.find(' ', start), extensions.size());
        if (end > start) {
            names_.emplace(extensions.substr(start, end - start));
        }
        start = end + 1;
    }
}

}  // namespace kol::impl
