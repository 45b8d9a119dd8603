/*
 * Keeps the deepest hit claim on a mouse event and names the three mouse buttons.
 */
#include "engine/platform/MouseInputEvent.h"

namespace kol {

void MouseInputEvent::ClaimHit(const MouseHitDepth& depth, const std::string& name, const std::string& type) {
    // Arrays compare part by part, so (1, 0, 0) beats (0, 9, 9), and an equal depth fails the
    // strict test.
    if (depth > hitDepth) {
        hitDepth = depth;
        hitName = name;
        hitType = type;
    }
}

std::string GetMouseButtonName(int button) {
    switch (button) {
        case kMouseButtonLeft:
            return "Left";
        case kMouseButtonMiddle:
            return "Middle";
        case kMouseButtonRight:
            return "Right";
        default:
            return "";
    }
}

}  // namespace kol
