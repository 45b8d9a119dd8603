#pragma once

#include <string>

namespace kol::impl {

// Game data is named without regard to letter case, as on the system the data
// was made for. The path below the folder whose components match those of the
// relative path ("/"-separated): for each component the entry of exactly that
// name when there is one, else the first entry of the folder's sorted listing
// whose name matches ignoring case. Every component but the last must be a
// folder; the last may be either kind. Empty when a component has no match,
// and for an empty, "." or ".." component, so that a name from data never
// leads out of the folder.
std::string FindDataPath(const std::string& folder, const std::string& relativePath);

}  // namespace kol::impl
