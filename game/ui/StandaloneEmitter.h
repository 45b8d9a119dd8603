#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"

namespace Ombrion {

// A copy of a screen's emitter that stands in the screen's world on its own,
// wherever its pattern was placed: no parent, no anchors, no offsets.
inline kol::RefCounterPtr<kol::TParticleEmitter> CopyStandaloneEmitter(const kol::TParticleEmitter& pattern) {
    auto copy = kol::MakeRef<kol::TParticleEmitter>(pattern);
    copy->SetParentLink(nullptr);
    kol::ObjectPlacement& placement = copy->GetEmitter().GetPlacement();
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.positions = {};
    placement.translations = {};
    return copy;
}

}  // namespace Ombrion
