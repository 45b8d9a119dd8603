/*
 * Parses and formats KeepAspectRatio names. Each text's index in kModeTexts is its enumerator's
 * value, so the array order must match the enum. For example, "cuty" is at index 4, which is CutY.
 */
#include "engine/platform/AspectRatioRule.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kol {

namespace {

constexpr std::array<std::string_view, 6> kModeTexts = {"scale", "stripes", "cut", "cutx", "cuty", "window"};

}  // namespace

KeepAspectRatio ParseKeepAspectRatio(const std::string& text) {
    const auto found = std::ranges::find(kModeTexts, text);
    if (found == kModeTexts.end()) {
        return KeepAspectRatio::Scale;
    }
    return static_cast<KeepAspectRatio>(found - kModeTexts.begin());
}

std::string FormatKeepAspectRatio(KeepAspectRatio mode) {
    const auto index = static_cast<size_t>(mode);
    // A value outside the enum formats as "scale", matching the parser's fallback.
    return std::string(index < kModeTexts.size() ? kModeTexts[index] : kModeTexts[0]);
}

}  // namespace kol
