#pragma once

#include <string>
#include <string_view>

#include "engine/core/base/Geometry.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/ObjectPlacement.h"

namespace kol {

// The text grammar of anchored positions, and the placement keys of the
// settings that T-objects and screens are placed by.

// One part of a position: an anchor word, then a signed number.
struct AnchoredCoordinate {
    int anchor = kAnchorNone;
    float value = 0.0f;

    friend bool operator==(const AnchoredCoordinate&, const AnchoredCoordinate&) = default;
};

// A position: two anchor codes and an offset.
struct AnchoredVector {
    int horizontalAnchor = kAnchorLeft;
    int verticalAnchor = kAnchorTop;
    FloatPoint offset;
};

// The word is the text before the first of "+-.0123456789", without blanks
// around it: none anchors to the left (x) or top (y); "left", "top", "right",
// "bottom", "abs" and "center" (the middle of the axis) are compared exactly;
// any other word is kAnchorNone. The number after it is read in the "C"
// locale up to the first character that is no part of it; a '-' negates it,
// one '+' after the sign is skipped, and a text that holds no number gives 0.
// The word is not checked against the axis: "top" in an x part selects the
// rectangle's top as an x value.
//
//   "right-20" (x): right, -20      "50" (y): top, 50      "abs 100": none, 100
AnchoredCoordinate ParseAnchoredCoordinate(std::string_view text, bool isY);

// "x,y": the parts before and after the first comma (further parts are
// ignored); a single part serves both axes ("center" centres on both, but
// "right" also anchors y to the right edge). An empty text anchors to the
// left and top with no offset. The offset is scaled by the current graphics
// set; the codes are not.
AnchoredVector ParseAnchoredVector(const std::string& text);

// A centre pair as fractions of an object's size, from one or two anchored
// coordinates: the number, plus 1 for "right" or "bottom" and 0.5 for
// "center" ("center,bottom" is 0.5, 1; "right-0.25" is 0.75 on both axes).
// Not scaled. False, and 0, 0, for an empty text.
bool ParseCenter(const std::string& text, FloatPoint& center);

// Reads "MaintainIntegerPosition" (default true), the centre from
// "Center{ff}", the anchor codes and position offset 0 from "Position{ff}",
// and translation offset 0 from the numbers of "Translation{ff}". Nothing else
// of the placement changes.
void ReadPlacementSettings(ObjectPlacement& placement, const SettingsNode& settings);

// ReadPlacementSettings, then, when "CenterXY{ff}" is given, a centre from its
// point in design pixels (scaled like a position) divided by the object's size
// in pixels. An axis whose size is 0 keeps its centre from "Center{ff}".
void ReadPlacementSettingsWithCenterXY(ObjectPlacement& placement, const SettingsNode& settings, float width,
                                       float height);

// "ChangeCenter{ff}": moves the graphic's reference point to a new centre
// while it keeps its place, by setting the centre and position offset 0 to
// the point of its current bounds (without anchor) at that centre. Nothing
// when the key is missing or empty.
void ApplyChangeCenter(const SettingsNode& settings, Graphic& graphic);

}  // namespace kol
