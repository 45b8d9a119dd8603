#pragma once

#include "engine/platform/MouseInputEvent.h"
#include "engine/render/Renderer.h"

namespace kol {

// The hit depth that a control claims for a graphic drawn with the stamp.
inline MouseHitDepth ToControlHitDepth(const DrawStamp& stamp) {
    return {stamp.frame, stamp.layer, stamp.sequence};
}

}  // namespace kol
