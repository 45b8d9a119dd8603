#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TimelineObject.h"

namespace Ombrion {

// What a timeline animation of a tool slot moves: the slot's ready image
// while it is shown (its own flag and its parent's), else its waiting image,
// so that an animation started on a slot keeps moving what the slot shows.
class TimelineSpriteTool : public kol::TimelineSprite {
public:
    TimelineSpriteTool(const kol::RefCounterPtr<kol::TImage>& active,
                       const kol::RefCounterPtr<kol::TImage>& inactive)
        : active_(active), inactive_(inactive) {}

    kol::CapableGraphic& GetGraphic() const override;

private:
    kol::RefCounterPtr<kol::TImage> active_;
    kol::RefCounterPtr<kol::TImage> inactive_;
};

}  // namespace Ombrion
