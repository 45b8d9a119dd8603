/*
 * Parses the anchored-position grammar and applies it to object placements. A coordinate splits
 * into an anchor word and a signed number. A vector pairs two coordinates and scales their numbers
 * by the graphics set. A centre turns coordinates into fractions of the object's size.
 * ReadPlacementSettings writes these into a placement from settings keys; the CenterXY variant
 * then replaces the centre with pixel values divided by the size, and ApplyChangeCenter rewrites
 * the centre and position so that the graphic stays where its bounds are.
 */
#include "engine/ui/PlacementSettings.h"

#include <vector>

#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/GraphicsSetScale.h"

namespace kol {

namespace {

constexpr std::string_view kNumberCharacters = "+-.0123456789";
constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
    // An all-blank text gives an empty view, which AnchorOfWord reads as the axis default.
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

int AnchorOfWord(std::string_view word, bool isY) {
    if (word.empty()) {
        return isY ? kAnchorTop : kAnchorLeft;
    }
    if (word == "left") {
        return kAnchorLeft;
    }
    if (word == "top") {
        return kAnchorTop;
    }
    if (word == "right") {
        return kAnchorRight;
    }
    if (word == "bottom") {
        return kAnchorBottom;
    }
    if (word == "center") {
        return isY ? kAnchorVerticalMiddle : kAnchorHorizontalMiddle;
    }
    // Any unrecognised word, "abs" included, ends here.
    return kAnchorNone;
}

float ReadSignedNumber(std::string_view text) {
    float sign = 1.0f;
    // One leading '-' sets the sign and then one '+' is skipped, so "-+5" reads as -5, while "+-5"
    // leaves "-5" for StringToFloat.
    if (!text.empty() && text.front() == '-') {
        sign = -1.0f;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
    if (!StringToFloat(std::string(text), value)) {
        return 0.0f;
    }
    return sign * value;
}

// The fraction of the size that an anchored centre part stands for.
float CenterFraction(const std::string& part, bool isY) {
    const AnchoredCoordinate coordinate = ParseAnchoredCoordinate(part, isY);
    // Example: "center-0.1" gives the middle anchor and -0.1, so 0.4; "bottom" gives 1.
    switch (coordinate.anchor) {
        case kAnchorRight:
        case kAnchorBottom:
            return coordinate.value + 1.0f;
        case kAnchorHorizontalMiddle:
        case kAnchorVerticalMiddle:
            return coordinate.value + 0.5f;
        // None, left and top add nothing, so "abs 0.3" and "0.3" both give 0.3.
        default:
            return coordinate.value;
    }
}

}  // namespace

AnchoredCoordinate ParseAnchoredCoordinate(std::string_view text, bool isY) {
    // With no number this is npos, so substr(0, npos) takes the whole text as the word and the
    // value stays 0; "right" gives right and 0.
    const size_t numberStart = text.find_first_of(kNumberCharacters);
    AnchoredCoordinate coordinate;
    coordinate.anchor = AnchorOfWord(TrimBlanks(text.substr(0, numberStart)), isY);
    if (numberStart != std::string_view::npos) {
        coordinate.value = ReadSignedNumber(text.substr(numberStart));
    }
    return coordinate;
}

AnchoredVector ParseAnchoredVector(const std::string& text) {
    const std::vector<std::string> parts = SplitString(text, ',');
    AnchoredVector vector;
    if (parts.empty()) {
        return vector;
    }
    const AnchoredCoordinate x = ParseAnchoredCoordinate(parts[0], false);
    // A single part serves both axes, read once as x and once as y, so "center" gives the
    // horizontal and the vertical middle.
    const AnchoredCoordinate y = ParseAnchoredCoordinate(parts.size() >= 2 ? parts[1] : parts[0], true);
    vector.horizontalAnchor = x.anchor;
    vector.verticalAnchor = y.anchor;
    vector.offset = {ScaleByGraphicsSet(x.value), ScaleByGraphicsSet(y.value)};
    return vector;
}

bool ParseCenter(const std::string& text, FloatPoint& center) {
    const std::vector<std::string> parts = SplitString(text, ',');
    // An empty split resets the centre to 0, 0 and reports false, which ApplyChangeCenter takes as
    // "do nothing".
    if (parts.empty()) {
        center = {};
        return false;
    }
    center.x = CenterFraction(parts[0], false);
    // A single part is read as x and copied to y, e.g. "center" gives 0.5, 0.5.
    center.y = parts.size() >= 2 ? CenterFraction(parts[1], true) : center.x;
    return true;
}

void ReadPlacementSettings(ObjectPlacement& placement, const SettingsNode& settings) {
    placement.integerPositions = settings.GetBool("MaintainIntegerPosition", true);
    // The result is ignored; an empty text leaves the centre at 0, 0 on both paths of ParseCenter.
    ParseCenter(settings.GetString("Center{ff}"), placement.center);
    const AnchoredVector position = ParseAnchoredVector(settings.GetString("Position{ff}"));
    placement.horizontalAnchor = position.horizontalAnchor;
    placement.verticalAnchor = position.verticalAnchor;
    // Only slot 0 of positions and translations is written; the other slots keep their values.
    placement.positions[0] = position.offset;
    // The translation's anchors are dropped; only its scaled numbers are kept.
    placement.translations[0] = ParseAnchoredVector(settings.GetString("Translation{ff}")).offset;
}

void ReadPlacementSettingsWithCenterXY(ObjectPlacement& placement, const SettingsNode& settings, float width,
                                       float height) {
    ReadPlacementSettings(placement, settings);
    bool missing = false;
    // The missing flag decides, not an empty text: a present but empty key sets the centre to 0 on
    // each axis whose size is not zero.
    const std::string text = settings.GetString("CenterXY{ff}", std::string(), &missing);
    if (missing) {
        return;
    }
    const FloatPoint point = ParseAnchoredVector(text).offset;
    // A zero size would make the centre infinite or NaN, and every position derived from it.
    if (width != 0.0f) {
        // Example: "32,16" on a 64 by 64 object, with a graphics-set scale of 1, gives a centre of
        // 0.5, 0.25.
        placement.center.x = point.x / width;
    }
    if (height != 0.0f) {
        placement.center.y = point.y / height;
    }
}

void ApplyChangeCenter(const SettingsNode& settings, Graphic& graphic) {
    FloatPoint center;
    if (!ParseCenter(settings.GetString("ChangeCenter{ff}"), center)) {
        return;
    }
    // Bounds without translations, so the new reference point lies on the untranslated rectangle.
    const FloatRect bounds = graphic.GetBounds(false);
    ObjectPlacement placement = graphic.GetPlacement();
    placement.center = center;
    // Example: bounds 10..110 by 20..60 with centre 0.5, 1 put position 0 at 60, 60.
    placement.positions[0] = {bounds.left + (bounds.right - bounds.left) * center.x,
                              bounds.top + (bounds.bottom - bounds.top) * center.y};
    // Written back as a whole, so the centre and the position change together.
    graphic.GetPlacement() = placement;
}

}  // namespace kol
