#pragma once

#include <stdexcept>
#include <string>

namespace host::particles {

// Every failure of the ".pyro" library; the text is meant for the user.
class PyroException : public std::runtime_error {
public:
    explicit PyroException(const std::string& message) : std::runtime_error(message) {}
};

// The text of a file that breaks the layout's rules.
inline constexpr const char* kPyroCorruptedFile = "Invalid or corrupted .pyro file ";

}  // namespace host::particles
