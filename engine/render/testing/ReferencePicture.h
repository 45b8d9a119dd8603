#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kol::testing {

// Compares a picture (rows of R, G, B bytes) byte for byte with the reference
// PNG at the path and reports the first pixel that differs. With
// KOL_UPDATE_GOLDEN=1 in the environment it rewrites the reference instead and
// skips the test; look at the new picture before committing it.
void ExpectReferencePicture(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace kol::testing
