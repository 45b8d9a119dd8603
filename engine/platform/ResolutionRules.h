#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/VideoMode.h"

namespace kol {

// The display modes a game accepts: any mode within both ranges (bounds
// included), and the fixed modes whatever the ranges say. Modes the window-mode
// controller proposes carry the colour bits.
struct ResolutionRules {
    std::vector<VideoMode> fixedModes;
    int32_t minimumWidth = 0;
    int32_t maximumWidth = 0;
    int32_t minimumHeight = 0;
    int32_t maximumHeight = 0;
    int32_t colorBits = 0;
    // The size the game's art is laid out for. Where a monitor offers no
    // acceptable mode, the window takes the largest size of the ranges in this
    // shape (none given: in the ranges' own).
    IntSize artSize;

    friend bool operator==(const ResolutionRules&, const ResolutionRules&) = default;
};

// The rules from the settings texts: the ranges "min x max" of widths and of
// heights (taken only when both read), and the comma-separated fixed sizes.
// Reversed ranges without fixed modes give the default rules.
ResolutionRules ParseResolutionSettings(const std::string& rangeX, const std::string& rangeY,
                                        const std::string& fixedModes, int32_t colorBits);

}  // namespace kol
