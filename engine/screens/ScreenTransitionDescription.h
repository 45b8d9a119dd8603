#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"

namespace kol {

// How a screen enters or leaves, as its description names it; copied by value.
// An unset description has type 0, no name, duration 0 and no settings node.
struct ScreenTransitionDescription {
    int32_t type = 0;
    // The type as written in the description.
    std::string typeName;
    float duration = 0.0f;  // seconds
    // Kept only for a type that a custom factory makes, so that it can read further keys.
    RefCounterPtr<SettingsNode> settings;
};

}  // namespace kol
