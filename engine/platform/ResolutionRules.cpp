/*
 * Builds resolution rules from settings texts. Ranges are taken only when both read, and fixed
 * sizes get the given colour bits. Reversed ranges fall back to the defaults unless fixed modes
 * exist.
 */
#include "engine/platform/ResolutionRules.h"

#include "engine/core/base/StringUtils.h"

namespace kol {

namespace {

// What a game whose ranges make no sense accepts.
ResolutionRules MakeDefaultRules() {
    return ResolutionRules{{}, 480, 1280, 320, 1024, 32, {}};
}

}  // namespace

ResolutionRules ParseResolutionSettings(const std::string& rangeX, const std::string& rangeY,
                                        const std::string& fixedModes, int32_t colorBits) {
    ResolutionRules rules;
    rules.colorBits = colorBits;
    int32_t minimumWidth = 0;
    int32_t maximumWidth = 0;
    int32_t minimumHeight = 0;
    int32_t maximumHeight = 0;
    // If either range fails to read, all four bounds stay 0, which does not count as reversed, so
    // the rules keep 0 ranges.
    if (ParseSizePair(rangeX, minimumWidth, maximumWidth) &&
        ParseSizePair(rangeY, minimumHeight, maximumHeight)) {
        rules.minimumWidth = minimumWidth;
        rules.maximumWidth = maximumWidth;
        rules.minimumHeight = minimumHeight;
        rules.maximumHeight = maximumHeight;
    }
    for (const std::string& item : SplitString(fixedModes, ',')) {
        int32_t width = 0;
        int32_t height = 0;
        if (ParseSizePair(item, width, height)) {
            rules.fixedModes.push_back(VideoMode{width, height, colorBits});
        }
    }
    // With fixed modes, reversed ranges are kept and match no range mode; rangeX "1280x480" with
    // no fixed modes gives the defaults.
    const bool reversed =
        rules.minimumWidth > rules.maximumWidth || rules.minimumHeight > rules.maximumHeight;
    if (rules.fixedModes.empty() && reversed) {
        return MakeDefaultRules();
    }
    return rules;
}

}  // namespace kol
