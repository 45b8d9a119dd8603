#pragma once

#include <cstddef>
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

// Reads a screen's open (index 0) or close (index 1) transition from its
// settings: the child "OpenTransition" or "CloseTransition", else the child
// "Transition" that serves both, each from the screen's own element or its
// defaults. The child's "Type" (any letter case for the built-in kinds, see
// ScreenTransitionType) and "Duration" in seconds replace the description;
// the child itself is kept for a custom kind. Without either child the
// description stays as it was.
void ReadScreenTransitionSettings(SettingsNode& screenSettings, size_t index,
                                  ScreenTransitionDescription& description);

}  // namespace kol
