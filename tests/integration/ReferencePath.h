#pragma once

#include <string>

namespace Ombrion::testing {

// Where the references of the whole-program tests' pictures lie.
inline std::string GetReferencePath(const std::string& name) {
    return std::string(KOL_TEST_DATA_DIR) + "/" + name;
}

}  // namespace Ombrion::testing
