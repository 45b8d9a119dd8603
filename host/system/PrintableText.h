#pragma once

#include <algorithm>
#include <string>

namespace host::system {

// The text with every control character shown as "?", so that a text from
// outside cannot forge lines of the log it is written to.
inline std::string PrintableText(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
        '?');
    return text;
}

}  // namespace host::system
