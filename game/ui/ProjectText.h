#pragma once

#include <string>

#include "engine/core/resources/ResourceLoader.h"

namespace Ombrion {

// The project text of the id, empty where no language has it: a tooltip
// without its text shows nothing rather than its id.
inline std::string FindProjectText(const std::string& id) {
    bool found = false;
    std::string text = kol::GetProjectText(id, &found);
    return found ? text : std::string();
}

}  // namespace Ombrion
