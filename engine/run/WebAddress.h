#pragma once

#include <string>

namespace kol {

// The address as it may be shown and logged: without the user name and
// password before the host, and without the query and fragment.
std::string MakeShownAddress(const std::string& address);

}  // namespace kol
