#include "engine/run/WebAddress.h"

namespace kol {

std::string MakeShownAddress(const std::string& address) {
    std::string shown = address.substr(0, address.find_first_of("?#"));
    const size_t schemeEnd = shown.find("://");
    const size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t pathStart = shown.find('/', hostStart);
    const size_t credentialsEnd =
        shown.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (credentialsEnd != std::string::npos && credentialsEnd >= hostStart &&
        (pathStart == std::string::npos || credentialsEnd < pathStart)) {
        shown.erase(hostStart, credentialsEnd + 1 - hostStart);
    }
    return shown;
}

}  // namespace kol
