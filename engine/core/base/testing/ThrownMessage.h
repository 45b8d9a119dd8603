#pragma once

#include <functional>
#include <string>

#include "engine/core/base/Exception.h"

namespace kol::testing {

// The message of the engine exception that the action throws.
inline std::string ThrownMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& caught) {
        return caught.GetMessage();
    }
    return "(nothing thrown)";
}

}  // namespace kol::testing
